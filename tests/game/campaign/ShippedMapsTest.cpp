// Every shipped map, one test per map so that the suite runs them side by side: the document is
// sound, every hive can reach every other, and a battle on it played by the computer for every
// side is decided within twenty minutes of battle time.

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/screens/Screens.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace game {
namespace {

const std::filesystem::path kShippedMaps =
    std::filesystem::path(OD_TEST_FIXTURES) / ".." / "resources" / "maps";
constexpr double kDecidedWithinMs = 20 * 60 * 1000;

// "map<N>" for every shipped "map<N>.json", by rising N.
std::vector<std::string> shippedMaps()
{
    std::vector<std::pair<int, std::string>> found;
    for (const auto& e : std::filesystem::directory_iterator(kShippedMaps)) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && isMapName(stem))
            found.push_back({std::stoi(stem.substr(3)), stem});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [n, name] : found) names.push_back(name);
    return names;
}

nlohmann::json rawDocument(const std::string& map)
{
    const auto text = engine::readWholeFile(kShippedMaps / (map + ".json"));
    return nlohmann::json::parse(text.value_or(""), nullptr, false);
}

// The nodes a squad can get to from `starts`: along roads (one-way entries one way), over the
// given bridges, and from an air hive to every hive by flight. With `raise`, a bridge also comes
// up once its hive has been reached.
std::set<std::string> reach(const map_obj& doc, std::set<std::string> seen, std::set<std::string>& raised,
                            bool raise)
{
    for (bool grew = true; grew;) {
        grew = false;
        std::set<std::pair<std::string, std::string>> links;
        bool flight = false;
        for (const MapNodeRecord& n : doc.nodes) {
            for (const std::string& to : n.neighbors) links.insert({n.id, to});
            if (raise && seen.count(n.id) && !n.bridges.empty()) raised.insert(n.id);
            if (raised.count(n.id))
                for (const BridgePair& b : n.bridges) {
                    links.insert({b.first, b.second});
                    links.insert({b.second, b.first});
                }
            flight = flight || (seen.count(n.id) && n.utype == "hive" && n.htype.value_or("normal") == "air");
        }
        for (const MapNodeRecord& n : doc.nodes) {
            bool reached = flight && n.utype == "hive";
            for (const auto& [a, b] : links) reached = reached || (b == n.id && seen.count(a));
            if (reached && seen.insert(n.id).second) grew = true;
        }
    }
    return seen;
}

// Every hive of the map, and those reachable from `from` once every bridge that a starting
// squad can raise is up: the holder of a bridge, once taken, keeps it up.
std::pair<std::set<std::string>, std::set<std::string>> hivesWithinReach(const map_obj& doc,
                                                                         const std::string& from)
{
    std::set<std::string> starts, raised;
    for (const MapUnit& u : doc.units) starts.insert(u.point_id);
    reach(doc, starts, raised, true);
    const std::set<std::string> seen = reach(doc, {from}, raised, false);
    std::set<std::string> all, reached;
    for (const MapNodeRecord& n : doc.nodes)
        if (n.utype == "hive") {
            all.insert(n.id);
            if (seen.count(n.id)) reached.insert(n.id);
        }
    return {all, reached};
}

class ShippedMap : public test::AppFixture, public testing::WithParamInterface<std::string>
{
};

TEST_P(ShippedMap, ReadsCleanlyWithTextIdsAndEveryHiveWithinReach)
{
    const std::string map = GetParam();
    const nlohmann::json raw = rawDocument(map);
    ASSERT_TRUE(raw.is_object()) << map << " is no JSON object";
    const auto allTexts = [](const nlohmann::json& list) {
        return list.is_array() &&
               std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_string(); });
    };
    for (const auto& n : raw.at("nodes")) {
        SCOPED_TRACE(n.dump());
        EXPECT_TRUE(n.at("id").is_string());
        EXPECT_TRUE(allTexts(n.at("neighbors")));
        for (const auto& pair : n.value("bridges", nlohmann::json::array())) EXPECT_TRUE(allTexts(pair));
    }
    for (const auto& r : raw.value("rooms", nlohmann::json::array())) {
        EXPECT_TRUE(allTexts(r.at("points")));
        EXPECT_TRUE(allTexts(r.value("lights", nlohmann::json::array())));
    }
    for (const auto& u : raw.value("units", nlohmann::json::array()))
        EXPECT_TRUE(u.at("point_id").is_string());

    engine::LogCapture log;
    const map_obj doc = mapDocumentFromJson(raw, map);
    EXPECT_EQ(log.count("Loading map error:"), 0u) << testing::PrintToString(log.lines());
    std::set<std::string> ids, hives;
    for (const MapNodeRecord& n : doc.nodes) {
        EXPECT_TRUE(ids.insert(n.id).second) << "node " << n.id << " twice";
        if (n.utype == "hive") hives.insert(n.id);
    }
    for (const MapNodeRecord& n : doc.nodes) {
        for (const std::string& to : n.neighbors)
            EXPECT_TRUE(ids.count(to)) << n.id << " leads to no node " << to;
        for (const BridgePair& b : n.bridges) EXPECT_TRUE(ids.count(b.first) && ids.count(b.second)) << n.id;
    }
    for (const MapRoom& r : doc.rooms)
        for (const std::string& id : r.points) EXPECT_TRUE(ids.count(id)) << "room corner " << id;
    for (const std::string& hive : hives) {
        const auto [all, reached] = hivesWithinReach(doc, hive);
        EXPECT_EQ(reached, all) << "not every hive is within reach of hive " << hive;
    }

    std::set<int> sides;
    for (const MapUnit& u : doc.units) {
        EXPECT_TRUE(ids.count(u.point_id)) << "squad of side " << u.gid << " on no node " << u.point_id;
        sides.insert(u.gid);
    }
    EXPECT_TRUE(sides.count(1) && sides.count(2)) << "the player and an enemy must start";
}

// The whole game as the command line's --map and --autoplay run it, on the built resources.
TEST_P(ShippedMap, AnAutoplayedBattleIsDecidedWithinTwentyMinutes)
{
    const std::string map = GetParam();
    engine::LogCapture log;
    app.startMap = map;
    app.autoplay = true;
    app.random.reseed(7);
    registerScreens(app);
    startGame(app);

    std::shared_ptr<screenGame> battle;
    for (int i = 0; i < 200 && !(battle && battle->loaded()); ++i) {
        frames(1);
        const ScreenObj* screen = app.director.getCurrHandler();
        if (screen && !screen->children().empty())
            battle = std::dynamic_pointer_cast<screenGame>(screen->children().front());
    }
    ASSERT_TRUE(battle && battle->loaded()) << map << " did not open";
    EXPECT_EQ(battle->map_name, map);
    EXPECT_EQ(log.count("Loading map error:"), 0u) << testing::PrintToString(log.lines());

    // Every side with a starting squad holds a hive or a squad once the map is built.
    const map_obj doc = mapDocumentFromJson(rawDocument(map), map);
    for (const MapUnit& u : doc.units) {
        const bool hive = std::any_of(battle->nodes.begin(), battle->nodes.end(),
                                      [&](const auto& n) { return n->utype == "hive" && n->gid == u.gid; });
        const bool squad = std::any_of(battle->units.begin(), battle->units.end(),
                                       [&](const auto& s) { return s->gid == u.gid && !s->dead; });
        EXPECT_TRUE(hive || squad) << "side " << u.gid << " starts with nothing";
    }

    const auto decided = [&] { return battle->stats.ended.value_or(false); };
    while (!decided() && battle->battleMs <= kDecidedWithinMs) frames(1);
    ASSERT_TRUE(decided() && app.battleOutcome)
        << map << " undecided after " << battle->battleMs / 1000 << " s";
    EXPECT_THAT(app.battleOutcome->result, testing::AnyOf("win", "loss"));
    std::printf("%s: %s after %.0f s\n", map.c_str(), app.battleOutcome->result.c_str(),
                app.battleOutcome->seconds);
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedMap, testing::ValuesIn(shippedMaps()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace game
