/*
 * Loads small maps and checks that a battle keeps its nodes, neighbour lists, path graph and
 * pictures in step while bridges are captured, doors are switched, nodes die and connections
 * change. Most tests change a node's state directly, call the battle method that reacts to it, and
 * then look at several places that must agree: the neighbours of both ends, the path graph's
 * answers, and the children of the display layers. Searches made before a change matter as well,
 * because the path graph caches its answers and a stale one would show up afterwards.
 */
#include "BattleFixture.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/squads/Squad.h"

#include <cmath>
#include <gmock/gmock.h>

namespace game {
namespace {

using testing::ElementsAre;

// Shared set-up for the bridge tests. The recorders for sounds and blinks belong to the fixture,
// and the battle's hooks write to them through this.
class NodesTest : public BattleFixture
{
protected:
    // Hive "1" owns the bridge [2, 3]; the bridge's nodes lie `gap` units apart.
    std::shared_ptr<screenGame> openBridgeMap(double gap)
    {
        shipText("map60", R"({"nodes": [
            {"id": "1", "x": 500, "y": 500, "utype": "hive", "neighbors": [], "bridges": [["2", "3"]]},
            {"id": "2", "x": 1000, "y": 400, "utype": "point", "neighbors": []},
            {"id": "3", "x": )" +
                              std::to_string(1000 + gap) +
                              R"(, "y": 400, "utype": "point", "neighbors": []}]})");
        auto battle = openLoaded("map60");
        // The hooks go in after loading, so sounds and blinks count from here on and hold nothing
        // from the load itself.
        battle->hooks.playSound = [this](const std::string& id) { sounds.push_back(id); };
        // The hook compares addresses and ignores blinks of other objects; the captured icon
        // pointer is not dereferenced.
        battle->hooks.transitionBlink = [this, icon = battle->node("1")->bridgeIcon.get()](
                                            engine::DisplayObject& o) { blinks += &o == icon; };
        return battle;
    }
    // The dot rows on top of the world layer: every child above the ambient layer.
    std::vector<std::shared_ptr<engine::Group>> dotRows(const screenGame& battle) const
    {
        std::vector<std::shared_ptr<engine::Group>> rows;
        const auto& kids = battle.gamemc->children();
        const long ambient = battle.gamemc->indexOf(battle.ambientLayer.get());
        // Children are kept in layer order, so a row added later stands later in the result. A
        // child that is no Group would appear as a null entry.
        for (std::size_t i = static_cast<std::size_t>(ambient) + 1; i < kids.size(); ++i)
            rows.push_back(std::dynamic_pointer_cast<engine::Group>(kids[i]));
        return rows;
    }
    void capture(screenGame& battle, BattleNode& hive, int side)
    {
        // The side is written straight into the node; updateBridges then links or unlinks
        // according to the value it finds, with 0 standing for neutral.
        hive.gid = side;
        battle.updateBridges(hive);
    }

    std::vector<std::string> sounds;
    int blinks = 0; // of hive 1's bridge icon
};

TEST_F(NodesTest, LoadTidiesNeighbourLists)
{
    shipText("map61", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": ["3", "2", "3", "9", 7, "2"]},
        {"id": "2", "x": 50, "y": 0, "utype": "point", "neighbors": ["1"]},
        {"id": "3", "x": 90, "y": 0, "utype": "point"},
        {"id": 7, "x": 100, "y": 0, "utype": "point", "neighbors": ["1"]}]})");
    auto battle = openLoaded("map61");
    EXPECT_THAT(battle->node("1")->neighbors, ElementsAre("3", "2"))
        << "repeats keep their first place, \"9\" names no node and the number 7 is no id";
    EXPECT_TRUE(battle->node("3")->neighbors.empty()) << "a record without neighbors has no roads";
    ASSERT_NE(battle->node("7"), nullptr) << "a numeric id is read as its text";
    EXPECT_THAT(battle->node("7")->neighbors, ElementsAre("1"));
    // Roads are followed in the direction they are listed: 7 lists 1 and 1 lists 3, while 3 lists
    // nothing, and the path is still found.
    EXPECT_EQ(battle->pathGraf.findPath("7", "3").ids, (std::vector<std::string>{"7", "1", "3"}));
}

// The dots divide the gap into floor(gap / 8) equal steps with none on the end nodes, so there is
// one dot fewer than steps: a gap of 100 gives 12 steps and 11 dots, 12 gives one step and no dot,
// and 7 gives no whole step and no dot.
struct BridgeCase
{
    const char* name;
    double gap;
    int dots;
};

// GoogleTest finds this function by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BridgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class BridgeTest : public NodesTest, public testing::WithParamInterface<BridgeCase>
{
};

TEST_P(BridgeTest, OwnedHiveLinksItsBridgeWithARowOfDots)
{
    const BridgeCase& c = GetParam();
    auto battle = openBridgeMap(c.gap);
    BattleNode& hive = *battle->node("1");
    BattleNode& a = *battle->node("2");
    BattleNode& b = *battle->node("3");
    // Asking before the capture puts the failed search into the path graph's cache; without it the
    // later search could succeed even if linking forgot to clear that cache.
    EXPECT_TRUE(battle->pathGraf.findPath("2", "3").ids.empty()) << "a bridge starts unlinked";
    EXPECT_DOUBLE_EQ(hive.bridgeIcon->alpha, 0.7);

    capture(*battle, hive, 2);
    EXPECT_THAT(a.neighbors, ElementsAre("3"));
    EXPECT_THAT(b.neighbors, ElementsAre("2"));
    EXPECT_EQ(battle->pathGraf.findPath("2", "3").ids.size(), 2u) << "the cached failure must be cleared";
    EXPECT_DOUBLE_EQ(hive.bridgeIcon->alpha, 1);
    auto rows = dotRows(*battle);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->numChildren(), static_cast<std::size_t>(c.dots));
    // For a gap of 100 the step is 100 / 12, about 8.33, so the dots run from 1008.33 to 1091.67.
    // For a gap of 7 the division is by zero and gives infinity, but the loop below then has no
    // dot to compare.
    const double step = c.gap / std::floor(c.gap / 8);
    for (int i = 0; i < c.dots; ++i) {
        EXPECT_NEAR(rows[0]->child(i)->x, 1000 + step * (i + 1), 1e-9);
        EXPECT_DOUBLE_EQ(rows[0]->child(i)->y, 400);
    }

    // The hive passes from side 2 to side 3 without being neutral in between, so the bridge is
    // still linked when updateBridges runs.
    capture(*battle, hive, 3);
    EXPECT_THAT(a.neighbors, ElementsAre("3")) << "a second capture links nothing more";
    EXPECT_EQ(dotRows(*battle).size(), 1u);
    EXPECT_THAT(sounds, ElementsAre("bridge_on"));
    EXPECT_EQ(blinks, 2) << "the icon blinks at every capture";
}

// GoogleTest builds test names from these strings, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Gaps, BridgeTest,
                         testing::Values(BridgeCase{"TwelveApartNoDots", 12, 0},
                                         BridgeCase{"HundredApartElevenDots", 100, 11},
                                         BridgeCase{"SevenApartNoDots", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodesTest, NeutralisedBridgeUnlinksBothWaysAndItsDotsFade)
{
    auto battle = openBridgeMap(100);
    BattleNode& hive = *battle->node("1");
    capture(*battle, hive, 2);
    // The shared pointer keeps the row alive after it leaves the layer, so its removal and last
    // alpha can still be read.
    auto row = dotRows(*battle).at(0);
    app.login_obj.option_sent = true;
    Squad& walker = battle->addUnit(battle->nodePtr(*battle->node("2")), "l1", 10, 1);
    ASSERT_EQ(sentUnit(*battle, walker, *battle->node("3")), std::optional<bool>(true));
    // The walk starts at 1000 and the bridge ends at 1100, so 1030 is well between the nodes. The
    // frame limit stops a squad that does not move from hanging the test, and the assertion after
    // the loop tells the two outcomes apart.
    for (int i = 0; i < 200 && walker.x < 1030; ++i) frame();
    ASSERT_GE(walker.x, 1030) << "the squad should be on the bridge by now";

    capture(*battle, hive, 0);
    EXPECT_TRUE(battle->node("2")->neighbors.empty());
    EXPECT_TRUE(battle->node("3")->neighbors.empty());
    EXPECT_TRUE(battle->pathGraf.findPath("2", "3").ids.empty());
    EXPECT_DOUBLE_EQ(hive.bridgeIcon->alpha, 0.5);
    // The loop allows 24 frames, about a second, which is enough for a fade of 900 ms.
    for (int i = 0; i < 24 && !row->removed(); ++i) frame();
    EXPECT_TRUE(row->removed()) << "the dots fade out within 900 ms and go";
    EXPECT_LT(row->alpha, 0.01);

    for (int i = 0; i < 200 && walker.act == "moving"; ++i) frame();
    EXPECT_EQ(walker.hive.get(), battle->node("3")) << "a squad already on the bridge walks on across";
    EXPECT_EQ(walker.x, 1100);
    EXPECT_EQ(walker.act, "idle");

    capture(*battle, hive, 0);
    EXPECT_TRUE(dotRows(*battle).empty()) << "neutralising an unlinked bridge does nothing";
}

TEST_F(NodesTest, RelinkedBridgeWhileOldDotsFadeGetsItsOwnRow)
{
    auto battle = openBridgeMap(100);
    BattleNode& hive = *battle->node("1");
    capture(*battle, hive, 2);
    auto first = dotRows(*battle).at(0);
    // No frame runs between these captures, so the first row is still in the layer, at the start
    // of its fade, when the bridge is linked again. That is why two rows are counted, with the
    // newer one second.
    capture(*battle, hive, 0);
    capture(*battle, hive, 1);
    auto rows = dotRows(*battle);
    ASSERT_EQ(rows.size(), 2u);
    auto second = rows[1];
    capture(*battle, hive, 0);
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_TRUE(first->removed());
    EXPECT_TRUE(second->removed()) << "the second unlinking fades the second row, not the fading first one";
}

TEST_F(NodesTest, BridgeToAMissingNodeIsSkipped)
{
    // The pair with the missing node comes first, so the test also shows that skipping it does not
    // end the walk over the remaining bridges.
    shipText("map62", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "hive", "neighbors": [], "bridges": [["2", "99"], ["2", "3"]]},
        {"id": "2", "x": 100, "y": 0, "utype": "point", "neighbors": []},
        {"id": "3", "x": 200, "y": 0, "utype": "point", "neighbors": []}]})");
    auto battle = openLoaded("map62");
    capture(*battle, *battle->node("1"), 1);
    EXPECT_THAT(battle->node("2")->neighbors, ElementsAre("3"));
}

TEST_F(NodesTest, DoorShowsItsSequence)
{
    shipText("map63", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": [], "door": true},
        {"id": "2", "x": 100, "y": 0, "utype": "point", "neighbors": []}]})");
    auto battle = openLoaded("map63");
    BattleNode& door = *battle->node("1");
    BattleNode& plain = *battle->node("2");
    ASSERT_TRUE(door.doorView);
    EXPECT_DOUBLE_EQ(door.doorView->y, -42);
    EXPECT_EQ(door.doorSequence, "door2");
    // Opening shows door1 and closing shows door2, which is also what a door shows right after
    // loading.
    battle->setDoor(door, true);
    EXPECT_EQ(door.doorSequence, "door1");
    battle->setDoor(door, false);
    EXPECT_EQ(door.doorSequence, "door2");
    battle->setDoor(plain, true);
    EXPECT_EQ(plain.doorSequence, "") << "a point without a door has nothing to open";

    // addDoor works as a switch: on a node with a door it takes the door and its view away, on one
    // without it adds a closed door. The old view is held here because the node drops its own
    // pointer to it.
    auto old = door.doorView;
    battle->addDoor(door);
    EXPECT_FALSE(door.door);
    EXPECT_TRUE(old->removed());
    EXPECT_FALSE(door.doorView);
    battle->addDoor(plain);
    EXPECT_TRUE(plain.door);
    EXPECT_EQ(plain.doorSequence, "door2");
}

TEST_F(NodesTest, DeadNodeLeavesTheMapThePathGraphAndTheSquads)
{
    shipText("map64", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": ["2"]},
        {"id": "2", "x": 100, "y": 0, "utype": "magnet", "neighbors": ["1", "3"]},
        {"id": "3", "x": 200, "y": 0, "utype": "point", "neighbors": ["2"]}]})");
    auto battle = openLoaded("map64");
    std::vector<std::string> forgotten;
    battle->hooks.forgetNode = [&](const std::string& id) { forgotten.push_back(id); };
    // This search also caches the road 1, 2, 3, which the death of node 2 has to invalidate.
    ASSERT_EQ(battle->pathGraf.findPath("1", "3").ids.size(), 3u);
    // The view is fetched now because the node can no longer be looked up by id after the redraw.
    auto view = battle->node("2")->view;

    // Setting the flag alone removes nothing; redrawConnections is what sweeps out dead nodes and
    // all that refers to them.
    battle->node("2")->dead = true;
    battle->redrawConnections();
    EXPECT_EQ(battle->node("2"), nullptr);
    EXPECT_EQ(battle->nodes.size(), 2u);
    EXPECT_TRUE(view->removed());
    EXPECT_EQ(battle->pathGraf.getNodeById("2"), nullptr);
    EXPECT_TRUE(battle->pathGraf.findPath("1", "3").ids.empty()) << "the cached road through 2 must go";
    EXPECT_TRUE(battle->node("1")->neighbors.empty());
    EXPECT_THAT(forgotten, ElementsAre("2"));
}

TEST_F(NodesTest, RoomThatLostACornerIsDestroyed)
{
    shipMap("map65", "sample.json");
    auto battle = openLoaded("map65");
    std::vector<std::string> messages;
    battle->hooks.show_msg = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_EQ(battle->rooms.size(), 2u);
    EXPECT_EQ(battle->fogLayer->numChildren(), 2u);

    // Node 5 is a corner of the second room and not of the first, whose corners are 1, 2 and 3, so
    // exactly one room and its fog must go.
    battle->node("5")->dead = true;
    battle->redrawConnections();
    ASSERT_EQ(battle->rooms.size(), 1u);
    EXPECT_THAT(battle->rooms[0].record.points, ElementsAre("1", "2", "3"));
    EXPECT_EQ(battle->fogLayer->numChildren(), 1u);
    EXPECT_THAT(messages, ElementsAre("room destroyed"));
}

TEST_F(NodesTest, EveryKindOfNodeCarriesConditionsThatRunOut)
{
    shipText("map67", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": ["2"]},
        {"id": "2", "x": 100, "y": 0, "utype": "magnet", "neighbors": ["1", "3"]},
        {"id": "3", "x": 200, "y": 0, "utype": "hive", "neighbors": ["2"]}]})");
    auto battle = openLoaded("map67");
    for (const char* id : {"1", "2", "3"}) {
        BattleNode& n = *battle->node(id);
        // Two conditions of the same kind add up: each raises the freeze count by one, and the ice
        // has to stay until the last has run out.
        n.addCon({200, "freeze", 0});
        n.addCon({100, "freeze", 0});
        EXPECT_EQ(n._frozen, 2) << id;
        EXPECT_TRUE(n.ice) << id << ": the ice shows on the node";
    }
    // Eight frames outlast both conditions, the one of 200 as well as the one of 100.
    for (int i = 0; i < 8; ++i) frame();
    for (const char* id : {"1", "2", "3"}) {
        const BattleNode& n = *battle->node(id);
        EXPECT_EQ(n._frozen, 0) << id << ": the frame loop ticks every node's conditions";
        EXPECT_TRUE(n.cons.empty()) << id;
        EXPECT_FALSE(n.ice) << id;
    }
}

TEST_F(NodesTest, ConnectionsAddAndRemoveBothWays)
{
    shipText("map66", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": []},
        {"id": "2", "x": 100, "y": 0, "utype": "point", "neighbors": []}]})");
    auto battle = openLoaded("map66");
    BattleNode& a = *battle->node("1");
    BattleNode& b = *battle->node("2");
    battle->addConnection(a, b);
    // The second call repeats the first on purpose of the check below: node 2 must still be listed
    // once.
    battle->addConnection(a, b);
    EXPECT_THAT(a.neighbors, ElementsAre("2")) << "the redraw removes the repeat";
    EXPECT_TRUE(battle->isPointsConnected(b, a));
    EXPECT_TRUE(battle->gotConnection(a, b));
    // Pushing the id by hand goes around the redraw that removes repeats, so removeConnection has
    // to clear every copy of the id and not just the first.
    b.neighbors.push_back("1");
    battle->removeConnection(a, b);
    EXPECT_TRUE(a.neighbors.empty());
    EXPECT_TRUE(b.neighbors.empty());
}

TEST_F(NodesTest, EditorDrawsRoadsBridgesAndCounts)
{
    // The editor flag must be set before the map is opened, because the markers are drawn and the
    // fog is left out during loading.
    editor = true;
    shipMap("map65", "sample.json");
    auto battle = openLoaded("map65");
    // Roads: 1-2, 2-1, 2-3, 2-4, 3-2, 4-2, 5-6, 6-5, and 4-5, 5-4 of the bridge that hive 1's
    // starting squad linked; one bridge line with its label; two rooms with their labels; the
    // lamp over the first room's lit road 2-3.
    EXPECT_EQ(battle->markersLayer->numChildren(), 10u + 2u + 2u * 2u + 1u);
    // The same map loaded in play has a fog child for each of its two rooms.
    EXPECT_EQ(battle->fogLayer->numChildren(), 0u);
    EXPECT_EQ(battle->editorCounts, "hives: 2, points: 3, rooms: 2");
    EXPECT_EQ(battle->editorStatus, "Sample Crossing / map65");
}

} // namespace
} // namespace game
