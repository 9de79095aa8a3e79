// The shipped default map (resources/maps/map37.json): read by the game's own reader and built by
// the battle, then checked for what the map is meant to offer and for fairness between its two
// sides, which mirror each other across the vertical centre line x = 1024.

#include "BattleFixture.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/TintNames.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/rules/Rules.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace game {
namespace {

// The sum of the x of a node and of its mirror. With a world 2048 wide, a node at x 300 has its
// mirror at 2048 - 300 = 1748, and one at 1024 mirrors onto itself.
constexpr double kMirrorX = screenGame::kWorldWidth;

// Leads from the fixtures folder to the map in the resources folder, so the tests check the real
// map and not a copy.
std::filesystem::path shippedMap()
{
    return std::filesystem::path(OD_TEST_FIXTURES) / ".." / "resources" / "maps" / "map37.json";
}

class Map37Test : public BattleFixture
{
protected:
    // A file that cannot be read or parsed leaves `doc` empty instead of stopping here; the first
    // test reports it through `parsed`. `byId` points into `doc.nodes`, so that vector must not
    // change after this. `try_emplace` keeps the first squad of a side if it has several.
    Map37Test()
    {
        const std::optional<std::string> text = engine::readWholeFile(shippedMap());
        if (text) parsed = parseMapDocument(*text, "map37.json");
        if (parsed) doc = *parsed;
        for (const MapNodeRecord& n : doc.nodes) byId[n.id] = &n;
        for (const MapUnit& u : doc.units) startOf.try_emplace(u.gid, u.point_id);
    }

    // Compares coordinates exactly, which works because the map keeps to whole numbers, as the
    // first test checks. Gives null when no node lies at the mirrored place.
    const MapNodeRecord* mirrorOf(const MapNodeRecord& n) const
    {
        for (const MapNodeRecord& m : doc.nodes)
            if (m.x == kMirrorX - n.x && m.y == n.y) return &m;
        return nullptr;
    }
    // An unknown id and a node without a mirror both give an empty string, so a comparison with a
    // real id fails instead of throwing.
    std::string mirrorId(const std::string& id) const
    {
        const MapNodeRecord* m = byId.count(id) ? mirrorOf(*byId.at(id)) : nullptr;
        return m ? m->id : "";
    }
    // Hives no starting squad stands on.
    std::vector<std::string> neutralHives() const
    {
        std::vector<std::string> ids;
        for (const MapNodeRecord& n : doc.nodes)
            if (n.utype == "hive" && std::none_of(doc.units.begin(), doc.units.end(),
                                                  [&](const MapUnit& u) { return u.point_id == n.id; }))
                ids.push_back(n.id);
        return ids;
    }

    // Kept apart from `doc` to tell a failed read from a map that is really empty.
    std::optional<map_obj> parsed;
    map_obj doc;
    std::map<std::string, const MapNodeRecord*> byId;
    std::map<int, std::string> startOf; // side -> node of its first starting squad
};

TEST_F(Map37Test, ReadsCleanlyWithEveryIdNamingANode)
{
    ASSERT_TRUE(parsed) << "cannot read " << shippedMap();
    EXPECT_EQ(log.count("Loading map error:"), 0u) << testing::PrintToString(log.lines());
    // A repeated id takes one entry in `byId` but two in `doc.nodes`, so the sizes differ exactly
    // when ids repeat.
    ASSERT_EQ(byId.size(), doc.nodes.size()) << "node ids repeat";
    EXPECT_TRUE(doc.tag && !doc.tag->empty());

    for (const MapNodeRecord& n : doc.nodes) {
        SCOPED_TRACE("node " + n.id);
        EXPECT_TRUE(!n.id.empty() && std::all_of(n.id.begin(), n.id.end(), ::isdigit));
        EXPECT_TRUE(n.utype == "point" || n.utype == "hive") << n.utype;
        EXPECT_TRUE(n.x >= 0 && n.x <= screenGame::kWorldWidth && n.y >= 0 &&
                    n.y <= screenGame::kWorldHeight);
        // Whole coordinates let the mirror search compare doubles for equality.
        EXPECT_EQ(std::floor(n.x), n.x);
        EXPECT_EQ(std::floor(n.y), n.y);
        std::set<std::string> seen;
        for (const std::string& id : n.neighbors) {
            EXPECT_TRUE(byId.count(id)) << "neighbour " << id << " names no node";
            EXPECT_NE(id, n.id) << "road to itself";
            // `insert` reports false for an id that is already in the set, which catches a road
            // listed twice on one node.
            EXPECT_TRUE(seen.insert(id).second) << "neighbour " << id << " twice";
            // Every road of this map is meant to be walked both ways.
            if (byId.count(id)) {
                EXPECT_THAT(byId.at(id)->neighbors, testing::Contains(n.id)) << "one-way road to " << id;
            }
        }
        for (const BridgePair& b : n.bridges) {
            EXPECT_TRUE(byId.count(b.first) && byId.count(b.second)) << b.first << "-" << b.second;
        }
    }
    for (const MapRoom& r : doc.rooms) {
        for (const std::string& id : r.points) EXPECT_TRUE(byId.count(id)) << "room corner " << id;
        // A room may have no lights at all, so a missing list is read as an empty one.
        for (const std::string& id : r.lights.value_or(std::vector<std::string>{}))
            EXPECT_TRUE(byId.count(id)) << "room light " << id;
    }
    for (const MapUnit& u : doc.units) EXPECT_TRUE(byId.count(u.point_id)) << "squad on " << u.point_id;
}

TEST_F(Map37Test, OffersEveryHiveTypeABridgeADoorAndALitRoom)
{
    std::map<std::string, int> hives; // htype -> count
    int doors = 0;
    for (const MapNodeRecord& n : doc.nodes) {
        // A hive without a type counts as normal, the same default the mirror test uses.
        if (n.utype == "hive") ++hives[n.htype.value_or("normal")];
        if (n.door) {
            ++doors;
            EXPECT_EQ(n.utype, "point") << "door on node " << n.id;
            EXPECT_FALSE(n.neighbors.empty()) << "door " << n.id << " on no road";
        }
    }
    // Indexing the map adds a type that was not found with a count of 0, so a missing type fails
    // the check with its name.
    for (const char* type : {"normal", "air", "heavy", "tesla"}) EXPECT_GE(hives[type], 1) << type;
    EXPECT_GE(doors, 1);
    // These hives are also the goals whose distances the default battle test compares for the two
    // sides.
    EXPECT_GE(neutralHives().size(), 3u);

    int bridges = 0;
    for (const MapNodeRecord& n : doc.nodes)
        for (const BridgePair& b : n.bridges) {
            ++bridges;
            EXPECT_EQ(n.utype, "hive");
            EXPECT_NE(b.first, b.second);
            // A bridge over an existing road would change nothing (and saving would drop the road).
            if (byId.count(b.first)) {
                // Both directions are checked, here and in the next block, since a road listed at
                // just one end would still join the two nodes.
                EXPECT_THAT(byId.at(b.first)->neighbors, testing::Not(testing::Contains(b.second)));
            }
            if (byId.count(b.second)) {
                EXPECT_THAT(byId.at(b.second)->neighbors, testing::Not(testing::Contains(b.first)));
            }
        }
    EXPECT_GE(bridges, 1);

    ASSERT_FALSE(doc.rooms.empty());
    // Three corners are the fewest that enclose an area, and without a light there would be
    // nothing in it to switch on.
    EXPECT_TRUE(std::any_of(doc.rooms.begin(), doc.rooms.end(), [](const MapRoom& r) {
        return r.points.size() >= 3 && r.lights && !r.lights->empty();
    })) << "no room a squad can light";
}

TEST_F(Map37Test, HivesAndRoadPointsLeaveRoomForTheArt)
{
    // Starting `j` after `i` compares each pair once and never a node with itself.
    for (std::size_t i = 0; i < doc.nodes.size(); ++i)
        for (std::size_t j = i + 1; j < doc.nodes.size(); ++j) {
            const MapNodeRecord& a = doc.nodes[i];
            const MapNodeRecord& b = doc.nodes[j];
            const bool twoHives = a.utype == "hive" && b.utype == "hive";
            // Two hives need 150 units between their centres; a pair with a road point in it gets
            // by with 120.
            const double least = twoHives ? 150 : 120;
            EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), least)
                << a.id << " and " << b.id << " crowd each other";
        }
    // A hive's art reaches about 200 units above its centre (tesla top, flag, barrier text).
    for (const MapNodeRecord& n : doc.nodes)
        if (n.utype == "hive") {
            // The side limits mirror each other as the map does: 80 from the left edge, and 2048 -
            // 80 = 1968.
            EXPECT_TRUE(n.y >= 200 && n.y <= 960 && n.x >= 80 && n.x <= 1968) << n.id;
        }
}

TEST_F(Map37Test, SidesMirrorEachOtherAndStartAlike)
{
    for (const MapNodeRecord& n : doc.nodes) {
        SCOPED_TRACE("node " + n.id);
        // A missing mirror ends the test here, because the checks below read through this pointer.
        const MapNodeRecord* m = mirrorOf(n);
        ASSERT_NE(m, nullptr) << "no node at (" << kMirrorX - n.x << ", " << n.y << ")";
        EXPECT_EQ(m->utype, n.utype);
        EXPECT_EQ(m->htype.value_or("normal"), n.htype.value_or("normal"));
        EXPECT_EQ(m->door, n.door);
        // The mirror's roads lead to the mirrors of this node's roads, in the same order, so the
        // path search meets them alike.
        std::vector<std::string> mirrored;
        // A road to a node without a mirror adds an empty string, so it shows up as a difference
        // in the lists.
        for (const std::string& id : n.neighbors) mirrored.push_back(mirrorId(id));
        // A node on the centre line is its own mirror. If its roads go to a left node L and its
        // mirror R, in that order, mirroring gives R, L, so the same order cannot be asked for and
        // just the set of roads is compared.
        if (m->id != n.id)
            EXPECT_EQ(m->neighbors, mirrored);
        else
            EXPECT_THAT(m->neighbors, testing::UnorderedElementsAreArray(mirrored));
    }

    ASSERT_EQ(doc.units.size(), 2u);
    ASSERT_TRUE(startOf.count(1) && startOf.count(2));
    // The file may list the squads in either order, so side 1 is looked up. The check after these
    // lines makes sure that the other one is side 2.
    const MapUnit& one = doc.units[0].gid == 1 ? doc.units[0] : doc.units[1];
    const MapUnit& two = doc.units[0].gid == 1 ? doc.units[1] : doc.units[0];
    EXPECT_EQ(two.gid, 2);
    EXPECT_EQ(one.val, two.val);
    EXPECT_EQ(mirrorId(one.point_id), two.point_id) << "the start hives are not mirrors";
    ASSERT_TRUE(byId.count(one.point_id));
    EXPECT_EQ(byId.at(one.point_id)->utype, "hive");
    // The two sides may start with different unit types, so fairness is judged by their stats and
    // not by the type names.
    const UnitStats* a = findUnitStats(app.rules, one.utype);
    const UnitStats* b = findUnitStats(app.rules, two.utype);
    ASSERT_TRUE(a && b) << one.utype << " " << two.utype;
    EXPECT_EQ(a->itype, "light");
    EXPECT_EQ(std::tie(a->speed, a->dmg, a->armor, a->itype, a->max),
              std::tie(b->speed, b->dmg, b->armor, b->itype, b->max));
}

// The battle as the game opens it without params: map37 from the resources folder.
TEST_F(Map37Test, DefaultBattleLoadsItAndBothSidesReachTheMiddleAtEqualCost)
{
    // Set before the battle is created, so the map and the art are read from the resources folder.
    app.resourcesDir = std::filesystem::path(OD_TEST_FIXTURES) / ".." / "resources";
    // The null parameters make the battle choose its map itself, which the next check expects to
    // be map37.
    auto battle = screenGame::create(app, rt, nullptr);
    load(*battle);
    EXPECT_EQ(battle->map_name, "map37");
    EXPECT_EQ(log.count("Loading map error:"), 0u) << testing::PrintToString(log.lines());
    ASSERT_EQ(battle->nodes.size(), doc.nodes.size());
    ASSERT_EQ(battle->rooms.size(), doc.rooms.size()) << "a room lost a corner";
    for (const auto& n : battle->nodes) {
        ASSERT_TRUE(byId.count(n->_id));
        // Compares the roads in the loaded battle with those in the parsed file, including their
        // order, which the path search depends on for fairness.
        EXPECT_EQ(n->neighbors, byId.at(n->_id)->neighbors) << "the load dropped roads of " << n->_id;
    }

    const std::string home = startOf[1], enemy = startOf[2];
    // Measured before any side holds the bridge's hive, and kept for comparison with the shorter
    // way at the end.
    const CPathFindGrafPath across = battle->pathGraf.findPath(home, enemy);
    ASSERT_TRUE(across.hasLength()) << "no road from " << home << " to " << enemy << " with the bridge down";
    EXPECT_GT(across.getLength(), 0);

    double sumOne = 0, sumTwo = 0;
    for (const std::string& hive : neutralHives()) {
        const CPathFindGrafPath p1 = battle->pathGraf.findPath(home, hive);
        const CPathFindGrafPath p2 = battle->pathGraf.findPath(enemy, hive);
        ASSERT_TRUE(p1.hasLength() && p2.hasLength()) << "neutral hive " << hive << " cut off";
        sumOne += p1.getLength();
        sumTwo += p2.getLength();
        // A hive on the centre line must be equally far from both starts. For one off the line,
        // side 1's way to it is compared with side 2's way to its mirror, since the near hive of
        // one side is the far hive of the other.
        const BattleNode* n = battle->node(hive);
        if (n->x == kMirrorX / 2)
            EXPECT_EQ(p1.getLength(), p2.getLength()) << "middle hive " << hive << " favours a side";
        else
            EXPECT_EQ(p1.getLength(), battle->pathGraf.findPath(enemy, mirrorId(hive)).getLength()) << hive;
    }
    // Follows from the pairs above: each hive that is nearer to one side is balanced by its
    // mirror, so the totals over the neutral hives agree.
    EXPECT_EQ(sumOne, sumTwo);

    // Taking the bridge's hive opens a shorter way across.
    BattleNode* bridgeHive = nullptr;
    for (const auto& n : battle->nodes)
        if (!n->bridges.empty()) bridgeHive = n.get();
    ASSERT_NE(bridgeHive, nullptr);
    // Changing the owner comes first, because `updateBridges` is handed the hive and opens its
    // roads according to who holds it. The path has to be searched again afterwards.
    bridgeHive->gid = 1;
    battle->updateBridges(*bridgeHive);
    const CPathFindGrafPath bridged = battle->pathGraf.findPath(home, enemy);
    ASSERT_TRUE(bridged.hasLength());
    EXPECT_LT(bridged.getLength(), across.getLength());
    // A shorter length alone would not show why. Both ends of the bridge on the path prove that it
    // goes by the new road.
    EXPECT_TRUE(bridged.containsNode(bridgeHive->bridges[0].first) &&
                bridged.containsNode(bridgeHive->bridges[0].second))
        << testing::PrintToString(bridged.ids);
}

} // namespace
} // namespace game

namespace game {

// On a map that names no domain each side still shows its own colour row: the art tinted while
// loading is exactly what its hives and squads ask for.
TEST_F(Map37Test, EachSideShowsItsOwnColourWithoutADomain)
{
    app.resourcesDir = OD_RESOURCES;
    // The sheets are added before the battle loads, because loading makes the tinted copies from
    // them.
    for (const char* sheet : {"l1", "l2", "h1", "h2"}) ASSERT_TRUE(add_decor(app, sheet, "sprites2", 1));
    ASSERT_TRUE(add_decor(app, "stuff4", "sprites1", 1));
    auto battle = screenGame::create(app, rt, nullptr);
    load(*battle);
    for (int side : {0, 1, 2, 3}) {
        // Side 0, the neutral one, and side 3, which map37 does not use, are checked along with
        // the two that play.
        EXPECT_EQ(battle->game_players[side].hue, app.rules.gid_stats[side].hue) << "side " << side;
        EXPECT_EQ(battle->game_players[side].saturation, app.rules.gid_stats[side].saturation) << side;
    }
    // Drawing one frame makes the hives and squads ask for their art, so a picture that loading
    // did not prepare would appear in the log as missing.
    frame();
    EXPECT_EQ(log.count("MISSING:"), 0u) << testing::PrintToString(log.lines());
    // Tinted art is written to the documents folder, so the files there show what loading made.
    EXPECT_TRUE(std::filesystem::exists(app.documentsDir / "l2_260x1.png")) << "side 2's squads";
    EXPECT_TRUE(std::filesystem::exists(app.documentsDir / "0x0ximagehive_bot_3.png"))
        << "neutral heavy hive";
}

} // namespace game

namespace game {

// The loading queue tints every type a side's squads can become, so the player's light squads
// upgraded in a heavy hive show their colour at once, and it tints no side the map does not have.
TEST_F(Map37Test, LoadingTintsEveryTypeTheSidesCanBecomeAndNoOtherSide)
{
    app.resourcesDir = OD_RESOURCES;
    for (const char* sheet : {"l1", "l2", "h1", "h2"}) ASSERT_TRUE(add_decor(app, sheet, "sprites2", 1));
    ASSERT_TRUE(add_decor(app, "stuff4", "sprites1", 1));
    auto battle = screenGame::create(app, rt, nullptr);
    load(*battle);
    frame();

    const auto& rows = app.rules.gid_stats;
    const std::string light = app.login_obj.light;
    // The type that the player's light squads turn into. It is taken from the rules, so the test
    // follows a change in the profile or the rules, and an empty name stops it.
    const std::string heavy = findUnitStats(app.rules, light)->upgrade.value_or("");
    ASSERT_FALSE(heavy.empty());
    for (int side : {1, 2})
        EXPECT_TRUE(std::filesystem::exists(app.documentsDir /
                                            tintedSheetName(heavy, rows[side].hue, rows[side].saturation)))
            << "side " << side << "'s upgraded squads";
    // The names of tinted files are built from hue and saturation. If side 3 had the colour of
    // side 1 or 2, their files would carry the same names and the checks for missing files below
    // would fail for no real reason.
    ASSERT_FALSE(rows[3].hue == rows[1].hue && rows[3].saturation == rows[1].saturation);
    ASSERT_FALSE(rows[3].hue == rows[2].hue && rows[3].saturation == rows[2].saturation);
    EXPECT_FALSE(std::filesystem::exists(app.documentsDir /
                                         tintedSheetName("stuff4", rows[3].hue, rows[3].saturation)))
        << "map37 has no side 3";
    // Single images are tinted apart from the sprite sheets and have their own naming, so they get
    // a check of their own.
    EXPECT_FALSE(std::filesystem::exists(
        app.documentsDir / tintedImageName("image/hive_bot_2.png", rows[3].hue, rows[3].saturation)));

    Squad* player = nullptr;
    // Takes an idle squad of side 1 that still has the light type, the state from which the
    // upgrade is tried.
    for (const auto& s : battle->units)
        if (s->gid == 1 && s->utype == light && s->act == "idle") player = s.get();
    ASSERT_NE(player, nullptr);
    // Cleared so that the count below covers just the upgrade and not messages from loading or the
    // first frame.
    log.clear();
    // The result is used from here on instead of `player`, since the call hands back the squad
    // that holds the new type.
    Squad* upgraded = player->upgradeType(player->hive, std::nullopt);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->utype, heavy);
    EXPECT_EQ(log.count("MISSING:"), 0u) << testing::PrintToString(log.lines());
}

} // namespace game
