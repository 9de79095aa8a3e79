// The campaign as the loader assembles it from the shipped maps: which domain holds which
// missions in which order, what the maps offer between them, the places scripted events name,
// and the titles in every language.

#include "engine/files/AtomicFile.h"
#include "game/battle/map/MapDocument.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

#include <gmock/gmock.h>
#include <map>
#include <set>

namespace game {
namespace {

// Starts the game anew for each test, which fills app.rules with the domains, and parses the map
// files itself so that tests can compare the two sources.
class CampaignMapsTest : public test::AppFixture
{
protected:
    CampaignMapsTest()
    {
        startGame(app);
        frames(11); // the loader's steps, the map scan among them
        // A number whose file is absent or does not parse gets no entry, so a test that needs a
        // certain map has to check for it or let at() throw.
        for (int n = 1; n <= 50; ++n) {
            const std::string name = "map" + std::to_string(n);
            const auto text = engine::readWholeFile(app.resourcesDir / "maps" / (name + ".json"));
            if (!text) continue;
            if (auto doc = parseMapDocument(*text, name)) maps[n] = *doc;
        }
    }

    // Searches the map's nodes in order and gives nullptr for an unknown id, which callers test
    // before reading through it. A map number absent from maps throws instead. The pointer leads
    // into maps and holds as long as that map's nodes are not changed.
    const MapNodeRecord* node(int map, const std::string& id) const
    {
        for (const MapNodeRecord& n : maps.at(map).nodes)
            if (n.id == id) return &n;
        return nullptr;
    }

    std::map<int, map_obj> maps;
};

TEST_F(CampaignMapsTest, EveryNumberButTheDefaultMapIsAMissionOfOneDomainInItsPlace)
{
    // The order inside each list counts, since whole vectors are compared. Nine domains of five
    // missions and doom with four make 49, which is 1 to 50 without 37.
    const std::map<std::string, std::vector<int>> expected = {
        {"jungle", {11, 1, 2, 4, 7}},         {"toxic", {6, 14, 22, 5, 8}},
        {"desert", {10, 12, 13, 15, 18}},     {"tech", {3, 9, 20, 23, 24}},
        {"sea", {40, 41, 42, 43, 44}},        {"oriental", {17, 16, 27, 19, 47}},
        {"industrial", {21, 35, 38, 39, 46}}, {"space", {31, 32, 33, 34, 36}},
        {"doom", {45, 48, 49, 50}},           {"alien", {25, 26, 28, 29, 30}},
    };
    std::map<int, std::string> owner;
    for (const auto& [id, domain] : app.rules.domains) {
        EXPECT_EQ(domain.maps, expected.at(id)) << id;
        EXPECT_THAT(domain.maps.size(), testing::AllOf(testing::Ge(4u), testing::Le(6u))) << id;
        // emplace refuses a number that already has an owner, so a mission listed by two domains
        // fails here and stays with the first.
        for (int n : domain.maps) EXPECT_TRUE(owner.emplace(n, id).second) << "map" << n << " in two domains";
    }
    for (int n = 1; n <= 50; ++n) {
        if (n == 37) {
            EXPECT_FALSE(owner.count(n)) << "the default map is no mission";
            continue;
        }
        // Ends the test before the at() calls below would throw on an absent map.
        ASSERT_TRUE(maps.count(n)) << "map" << n << " is not shipped";
        // For a number that no domain lists, owner[n] gives an empty text, so a map file that
        // still names a domain fails.
        EXPECT_EQ(maps.at(n).domain.value_or(""), owner[n]) << "map" << n << " names another domain";
        EXPECT_EQ(maps.at(n).tag.value_or(""), "map" + std::to_string(n) + "_title");
        // A coordinate that is absent fails as well as one out of range; the test of *v comes
        // first because **v may be read just when it holds a value.
        for (const auto* v : {&maps.at(n).domainX, &maps.at(n).domainY})
            EXPECT_TRUE(*v && **v >= -0.9 && **v <= 0.9)
                << "map" << n << "'s mission point is off the picture";
    }
}

TEST_F(CampaignMapsTest, TheMapsOfferEveryHiveKindBridgesDoorsRoomsMagnetsAndProps)
{
    std::map<std::string, int> kinds;
    int bridges = 0, doors = 0, rooms = 0, magnets = 0, props = 0;
    for (const auto& [n, doc] : maps) {
        for (const MapNodeRecord& node : doc.nodes) {
            // A hive without an htype counts as normal.
            if (node.utype == "hive") ++kinds[node.htype.value_or("normal")];
            // Counts bridge pairs, not the nodes that hold them: a node with three pairs adds
            // three.
            bridges += static_cast<int>(node.bridges.size());
            doors += node.door;
            magnets += node.utype == "magnet";
        }
        rooms += static_cast<int>(doc.rooms.size());
        props += static_cast<int>(doc.stuff.size());
    }
    // A kind that no map offers reads as 0 here and fails with its name.
    for (const char* kind : {"normal", "air", "heavy", "tesla", "control"}) EXPECT_GE(kinds[kind], 5) << kind;
    EXPECT_GE(bridges, 10);
    EXPECT_GE(doors, 10);
    EXPECT_GE(rooms, 10);
    EXPECT_GE(magnets, 5);
    EXPECT_GE(props, 10);
}

// Online rooms of four play jungle and toxic maps; each side needs a hive of its own.
TEST_F(CampaignMapsTest, JungleAndToxicEachHaveTwoMapsForFourSides)
{
    for (const char* domain : {"jungle", "toxic"}) {
        int forFour = 0;
        for (int n : app.rules.domains.at(domain).maps) {
            // Several squads of one side count once, and squads on other nodes are passed over.
            // The set must equal sides 1 to 4, so a map with hives for 1, 2 and 3 does not count,
            // nor does one with a fifth side.
            std::set<int> onHives;
            for (const MapUnit& u : maps.at(n).units)
                if (const MapNodeRecord* at = node(n, u.point_id); at && at->utype == "hive")
                    onHives.insert(u.gid);
            forFour += onHives == std::set<int>{1, 2, 3, 4};
        }
        EXPECT_GE(forFour, 2) << domain;
    }
}

// The node ids and places the scripted events of these maps name.
TEST_F(CampaignMapsTest, ScriptedMapsHoldTheNodesTheirEventsName)
{
    // Ids under hives must be nodes of type hive, while those under points need just exist.
    const struct
    {
        int map;
        std::vector<std::string> hives, points;
    } scripted[] = {
        {5, {"10", "11", "7", "4"}, {}},
        {19, {"1", "2", "12", "13", "7", "8", "9"}, {"19", "26", "27", "28", "35", "37", "38", "39", "40"}},
        {36, {"5", "30", "43", "44", "45", "48"}, {}},
    };
    for (const auto& s : scripted) {
        for (const auto& id : s.hives) {
            const MapNodeRecord* n = node(s.map, id);
            EXPECT_TRUE(n && n->utype == "hive") << "map" << s.map << " hive " << id;
        }
        for (const auto& id : s.points) EXPECT_TRUE(node(s.map, id)) << "map" << s.map << " node " << id;
    }
    // The falling sign hangs halfway between its chains' anchors, above the floor road.
    const MapNodeRecord *a = node(19, "37"), *b = node(19, "39"), *f1 = node(19, "26"), *f2 = node(19, "27");
    ASSERT_TRUE(a && b && f1 && f2);
    // With anchors at x 400 and 600 the sign would hang at 500, and node 26 must lie left of that
    // and node 27 right of it.
    const double signX = (a->x + b->x) / 2;
    EXPECT_TRUE(f1->x < signX && signX < f2->x) << "the sign falls beside the road";
    // Being on both sides of the sign is not enough: a road has to run from 26 to 27 beneath it.
    EXPECT_THAT(f1->neighbors, testing::Contains("27"));
    // y grows downwards, so a larger y is lower on the screen.
    EXPECT_GT(f1->y, 512) << "the floor lies below the sign";
    for (const char* hive : {"1", "2", "12", "13"}) EXPECT_EQ(node(19, hive)->utype, "hive");
    // Nothing stands where the octopus of map44 and the flames of map45 show.
    for (const MapNodeRecord& n : maps.at(44).nodes)
        EXPECT_FALSE(n.x > 760 && n.x < 1200 && n.y < 700) << "map44 node " << n.id << " on the octopus";
    // The barred strip is x from 875 to 1175 above y 420. Its edges are allowed: a node at x 875
    // is exactly 150 away and passes.
    for (const MapNodeRecord& n : maps.at(45).nodes)
        EXPECT_FALSE(std::abs(n.x - 1025) < 150 && n.y < 420) << "map45 node " << n.id << " in the flames";
}

TEST_F(CampaignMapsTest, EveryTitleHasItsOwnTextInEachLanguage)
{
    for (const char* lang : {"en", "ko", "jp", "ru"}) {
        // The lookups below read the table of the language set last, so a failed switch ends the
        // test rather than checking the former language again.
        ASSERT_TRUE(app.language.setLanguage(lang));
        ASSERT_TRUE(app.language.langObj);
        for (const auto& [n, doc] : maps) {
            if (!doc.domain) continue; // the editor's default map shows its title as it stands
            const std::string tag = doc.tag.value_or("");
            const auto text = app.language.langObj->find(tag);
            // A tag that is listed with an empty text fails just like one that is not listed.
            EXPECT_TRUE(text != app.language.langObj->end() && !text->second.empty()) << lang << " " << tag;
        }
    }
}

} // namespace
} // namespace game
