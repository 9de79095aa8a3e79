#include "game/battle/play/FrameLoop.h"

#include "PlayFixture.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using FrameLoopTest = PlayFixture;

TEST_F(FrameLoopTest, SnapshotsComeOncePerSecondOfBattleFramesWhateverTheWallClock)
{
    auto battle = arena();
    own(hive(*battle, "1"), 1);
    own(hive(*battle, "5"), 2);
    squadAt(*battle, "1", "l1", 12, 1);
    squadAt(*battle, "3", "l1", 7, 2);
    frame();
    ASSERT_EQ(battle->stats.snapshots.size(), 1u) << "the first frame takes a snapshot";
    const BattleSnapshot& first = battle->stats.snapshots[0];
    EXPECT_DOUBLE_EQ(first.nanos.at(1), 12);
    EXPECT_DOUBLE_EQ(first.nanos.at(2), 7);
    EXPECT_DOUBLE_EQ(first.hives.at(1), 1);
    EXPECT_DOUBLE_EQ(first.hives.at(0), 3) << "neutral hives count under side 0";
    EXPECT_DOUBLE_EQ(first.items.at(1), 2);
    EXPECT_DOUBLE_EQ(first.items.at(2), 2);
    EXPECT_FALSE(battleEnded(*battle));

    // Every frame is one step of the battle, a long one on the wall clock as a short one: two
    // more seconds of frames take two more snapshots.
    const double timer = battle->stats.timer;
    for (int i = 0; i < 48; ++i) frame(i % 2 ? 2500 : 10);
    EXPECT_EQ(battle->stats.snapshots.size(), 3u);
    EXPECT_NEAR(battle->stats.timer, timer, 1e-6);
    EXPECT_NEAR(battle->battleMs, 49 * engine::kFrameMs, 1e-9);

    // A paused frame steps nothing, however long.
    battle->pause = true;
    frame(5000);
    battle->pause = false;
    EXPECT_NEAR(battle->stats.timer, timer, 1e-6);
    EXPECT_EQ(battle->battleFrames, 49);
}

TEST_F(FrameLoopTest, WinAndLossAreTestedOnSnapshotsLossFirst)
{
    struct Case
    {
        const char* name;
        bool playerHive, playerSquad, enemyHive, enemySquad;
        std::optional<bool> win;
    };
    for (const Case& c : std::vector<Case>{
             {"both sides hold something", true, false, true, false, std::nullopt},
             {"both have nothing", false, false, false, false, false},
             {"the player has nothing", false, false, false, true, false},
             {"a walking squad keeps the player in", false, true, false, false, true},
             {"neutral hives do not count", true, false, false, false, true},
         }) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        if (c.playerHive) own(hive(*battle, "1"), 1);
        if (c.enemyHive) own(hive(*battle, "5"), 2);
        if (c.playerSquad) send(squadAt(*battle, "1", "l1", 10, 1), {"2", "3"});
        if (c.enemySquad) squadAt(*battle, "3", "l1", 10, 3);
        frame();
        EXPECT_EQ(battle->stats.win, c.win);
        EXPECT_EQ(battleEnded(*battle), c.win.has_value());
        if (!c.win) continue;
        ASSERT_TRUE(app.battleOutcome);
        EXPECT_EQ(app.battleOutcome->result, *c.win ? "win" : "loss");
        EXPECT_EQ(app.battleOutcome->frames, 1);
        // After the end the loop runs on, but keeps no snapshots and ends nothing again.
        const std::size_t kept = battle->stats.snapshots.size();
        for (int i = 0; i < 24; ++i) frame();
        EXPECT_EQ(battle->stats.snapshots.size(), kept);
        EXPECT_EQ(battle->stats.win, c.win);
    }
}

TEST_F(FrameLoopTest, ASquadInItsDeathAnimationStillCountsUntilItLeavesTheList)
{
    auto battle = arena();
    own(hive(*battle, "5"), 2);
    Squad& s = squadAt(*battle, "3", "l1", 5, 1);
    const DamageSource enemy{2, 0};
    s.takeDamage(100, dmg_type_normal, "dying", true, &enemy);
    ASSERT_TRUE(s.dead);
    frame();
    EXPECT_FALSE(battleEnded(*battle)) << "listed while dying";
    for (int i = 0; i < 10 && !battle->units.empty(); ++i) frame();
    EXPECT_TRUE(battle->units.empty()) << "the dying animation ended";
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_EQ(battle->stats.win, std::optional<bool>(false));
}

// The arena with rooms: one lit by nodes 1 and 2 (joined by a road), one around hive 3 whose
// lights are empty, and one around hive 5 lit by node 5 only.
std::string roomsMap(const std::string& arena)
{
    nlohmann::json doc = nlohmann::json::parse(arena);
    doc["rooms"] = nlohmann::json::array({
        {{"points", {"1", "2", "8"}}, {"lights", {"1", "2", "1"}}},
        {{"points", {"3", "4", "6"}}, {"lights", nlohmann::json::array()}},
        {{"points", {"5", "6", "7"}}, {"lights", {"5"}}},
    });
    return doc.dump();
}

TEST_F(FrameLoopTest, RoomsClearWhereThePlayerIsAndHideEnemiesInTheDark)
{
    {
        auto plain = arena();
        EXPECT_TRUE(plain->rooms.empty());
        EXPECT_EQ(plain->fogLayer->numChildren(), 0u) << "a map without rooms has no fog";
    }
    shipText("map81", roomsMap(fixtureText("arena.json")));
    auto battle = openLoaded("map81");
    ASSERT_EQ(battle->rooms.size(), 3u);
    // Lights 1, 2, 1 give one tag per node and, for the joined pair, one for either direction; the
    // repeated 1 adds nothing.
    EXPECT_THAT(battle->rooms[0].tags, testing::UnorderedElementsAre("l1", "l2", "l1x2", "l2x1"));
    EXPECT_TRUE(battle->rooms[1].tags.empty());
    battle->game_players[2].ai = false; // the enemies stay where they are put
    own(hive(*battle, "1"), 1);
    own(hive(*battle, "3"), 1); // an own hive in a room without lights lights nothing
    Squad& enemyDark = squadAt(*battle, "5", "l1", 10, 2);
    Squad& enemyUntagged = squadAt(*battle, "3", "l1", 10, 2);
    frame();
    EXPECT_DOUBLE_EQ(battle->rooms[0].mc->alpha, 1 - 1.0 / 20);
    EXPECT_DOUBLE_EQ(battle->rooms[1].mc->alpha, 1);
    EXPECT_DOUBLE_EQ(battle->rooms[2].mc->alpha, 1);
    EXPECT_EQ(enemyDark.lamp_id, "l5");
    // A hidden enemy heads for 1 minus its room's fog. The third room's fog stands at 1, so the
    // target is 0 and the first step goes from 1 to 0.9.
    EXPECT_DOUBLE_EQ(enemyDark.view->alpha, 0.9) << "fades a tenth of the way to 1 - 1";
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_LT(battle->rooms[0].mc->alpha, 0.01);
    EXPECT_DOUBLE_EQ(battle->rooms[1].mc->alpha, 1) << "empty lights stay dark";
    EXPECT_DOUBLE_EQ(enemyUntagged.view->alpha, 1) << "its tag matches no room";
    EXPECT_LT(enemyDark.view->alpha, 0.01);

    // An own squad under way from 5 toward 6 lights rooms holding both ends of that road: none
    // here; standing on 5 it lights the third room.
    Squad& scout = squadAt(*battle, "5", "l1", 10, 1);
    EXPECT_EQ(squadLightTag(scout), "l5");
    send(scout, {"6"});
    // On a road the tag names both ends, here 6 before 5. A room lit at both ends carries either
    // order, as l1x2 and l2x1 above, so the direction of travel does not matter.
    EXPECT_EQ(squadLightTag(scout), "l6x5");
}

} // namespace
} // namespace game
