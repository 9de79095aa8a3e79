/*
 * Checks the rules of hives: production and its cap, barriers, tesla shots, upgrades, capture, the
 * squad limit and the conversion of light squads into heavy ones. Most tests skip the frame loop
 * and call a hive's turn() or captureByUnit() directly, so that one step can be seen alone; those
 * about the HUD, walking or effects run ticks or frames. A newly owned hive starts with a full
 * clock, which is why turn(0) straight after own() already makes it work. Tests that want no
 * production empty the clock or raise reloadmax out of reach.
 */
#include "SquadFixture.h"
#include "engine/display/Sprite.h"
#include "game/lib/NumberText.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using HivesTest = SquadFixture;

// Fills the hive's clock and lets it work once.
void fullClock(Hive& h)
{
    // A turn of zero time adds nothing to the clock but still lets a hive with a full one work, so
    // the second call gives the hive its chance without starting the next round.
    h.turn(h.reloadmax);
    h.turn(0);
}

TEST_F(HivesTest, ProductionStepsByLevelFillTheDefenderUpToItsCapThenSleep)
{
    struct Case
    {
        int lvl;
        std::vector<double> amounts; // the defender's amount after each full clock
    };
    // A step is 10 at level 1 and 5 more per level, cut off at the defender's maximum of 60. At
    // level 4 that gives 25, 50 and then 60 instead of 75. The first amount comes with the new
    // squad itself.
    for (const Case& c : std::vector<Case>{
             {1, {10, 20, 30, 40, 50, 60}}, {2, {15, 30, 45, 60}}, {3, {20, 40, 60}}, {4, {25, 50, 60}}}) {
        SCOPED_TRACE(c.lvl);
        auto battle = arena();
        Hive& h = hive(*battle, "1");
        own(h, 1);
        h.lvl = c.lvl;
        h.turn(0);
        ASSERT_EQ(battle->units.size(), 1u) << "a full clock with no defender makes a squad";
        Squad& s = *battle->units[0];
        EXPECT_EQ(s.utype, "l1");
        EXPECT_EQ(s.nanomax, 60);
        std::vector<double> seen{s.nano};
        while (seen.size() < c.amounts.size()) {
            fullClock(h);
            seen.push_back(s.nano);
        }
        EXPECT_EQ(seen, c.amounts);
        // The statistics count what was really added, so the part of the last step above the cap
        // is left out.
        EXPECT_EQ(BattleStats::of(battle->stats.population, 1), 60);
        fullClock(h);
        EXPECT_EQ(s.nano, 60);
        EXPECT_EQ(h.sleep, 300) << "a full defender makes the hive sleep";
        EXPECT_EQ(battle->units.size(), 1u);

        // Sent away, it no longer defends: after the sleep the full clock makes a new squad.
        s.setAct("moving");
        // The first turn uses up the 300 ms of sleep and the second lets the hive work. The clock
        // was kept full during the sleep, so no new filling is needed.
        h.turn(300);
        h.turn(0);
        EXPECT_FALSE(h.sleep);
        EXPECT_EQ(battle->units.size(), 2u);
    }
}

TEST_F(HivesTest, TwoDefendersStopProductionWhileTheBarrierGrowsOnePointPerFrame)
{
    auto battle = arena();
    Hive& h = hive(*battle, "1");
    own(h, 1);
    h.bpmax = 3;
    squadAt(*battle, "1", "l1", 10, 1);
    squadAt(*battle, "1", "h1", 10, 1);
    std::vector<double> barrier;
    for (int i = 0; i < 5; ++i) {
        h.turn(engine::kFrameMs);
        barrier.push_back(h.bp);
    }
    EXPECT_EQ(barrier, (std::vector<double>{1, 2, 3, 3, 3}));
    // The text shows one stroke per barrier point.
    EXPECT_EQ(h.barrierText->text(), "|||");
    EXPECT_EQ(battle->units.size(), 2u);
    EXPECT_EQ(battle->units[0]->nano, 10) << "the light defender is not filled either";
    EXPECT_EQ(h.reload, h.reloadmax) << "the clock stays full";
}

TEST_F(HivesTest, NeutralHiveNeitherProducesNorRebuildsNorShowsAFlag)
{
    auto battle = arena();
    Hive& h = hive(*battle, "1");
    h.bpmax = 5;
    // Even a full clock and ten seconds of turns must do nothing while no side owns the hive.
    h.reload = h.reloadmax;
    for (int i = 0; i < 10; ++i) h.turn(1000);
    EXPECT_TRUE(battle->units.empty());
    EXPECT_EQ(h.bp, 0);
    EXPECT_EQ(h.flag, nullptr);
    own(h, 1);
    EXPECT_NE(h.flag, nullptr);
}

TEST_F(HivesTest, BarrierHurtsTheArrivingSquadAndLosesWhatItDealt)
{
    struct Case
    {
        double nano;
        bool taken;
        double squadAfter, barrierAfter;
        int sideAfter;
    };
    // Barrier 3 with barrier_dmg 2: 5 true damage; the barrier loses max(1, dealt - 2).
    for (const Case& c : {Case{10, true, 5, 0, 1}, Case{3, false, 0, 2, 2}}) {
        SCOPED_TRACE(c.nano);
        auto battle = arena();
        battle->game_players[2].skills["barrier_dmg"] = 2;
        Hive& h = hive(*battle, "3");
        own(h, 2);
        h.bp = 3;
        Squad& s = squadAt(*battle, "2", "l1", c.nano, 1);
        EXPECT_EQ(h.captureByUnit(s), c.taken);
        EXPECT_EQ(s.nano, c.squadAfter);
        EXPECT_EQ(s.dead, !c.taken);
        EXPECT_EQ(h.gid, c.sideAfter);
        EXPECT_EQ(h.bp, c.barrierAfter);
        if (!c.taken) {
            EXPECT_EQ(s.act, "exploded");
        }
    }
}

TEST_F(HivesTest, TeslaShotDealsItsLevelsDamageOrRetriesEvery300ms)
{
    struct Case
    {
        double nano;
        double after;
        bool dead;
    };
    // The shot takes 135, so 200 leaves 65, while 100 ends at 0 rather than below. The far squad
    // keeps its 50, which shows that 350 is out of range and that the shot strikes a single place.
    for (const Case& c : {Case{200, 65, false}, Case{100, 0, true}}) {
        SCOPED_TRACE(c.nano);
        auto battle = arena();
        battle->game_players[2].skills["tesla_dmg"] = 15;
        Hive& h = hive(*battle, "5");
        own(h, 2);
        h.lvl = 2;
        Squad& far = squadAt(*battle, "6", "l1", 50, 1);      // 350 from the firing point
        Squad& near = squadAt(*battle, "5", "l1", c.nano, 1); // 180 from it
        const std::size_t effects = battle->gfxmc->numChildren();
        h.turn(0);
        EXPECT_EQ(near.nano, c.after) << "(30 + 15) x (1 + 2) = 135 normal damage";
        EXPECT_EQ(near.dead, c.dead);
        if (c.dead) {
            EXPECT_EQ(near.act, "exploded");
        }
        EXPECT_EQ(far.nano, 50);
        EXPECT_EQ(h.reload, 0);
        EXPECT_GE(battle->gfxmc->numChildren(), effects + 3) << "three lightning strands";
    }

    auto battle = arena();
    Hive& h = hive(*battle, "5");
    own(h, 2);
    squadAt(*battle, "6", "l1", 50, 1);
    h.turn(0);
    EXPECT_EQ(h.sleep, 300) << "nothing in range";
    // The turn that ends the sleep does not shoot yet: after 299 + 1 the sleep reads 0, and the
    // following turn makes the next attempt.
    h.turn(299);
    h.turn(1);
    EXPECT_EQ(h.sleep, 0);
    h.turn(0);
    EXPECT_EQ(h.sleep, 300) << "it tried again once the sleep was over";
}

TEST_F(HivesTest, UpgradeCostsTwentyTwentyFiveThirtyAndStopsAtLevelFour)
{
    for (int lvl = 1; lvl <= 4; ++lvl) {
        SCOPED_TRACE(lvl);
        // Gives 20, 25 and 30 for levels 1 to 3. The 35 for level 4 is just an amount that would
        // suffice if there were a further level; the hive must refuse it and leave the squad
        // untouched.
        const double cost = 15 + 5 * lvl;
        auto battle = arena();
        Hive& h = hive(*battle, "1");
        own(h, 1);
        h.reloadmax = 1e9; // no production during the test
        h.lvl = lvl;
        h.upgradeable = true;
        Squad& s = squadAt(*battle, "1", "l1", cost - 1, 1);
        h.upgradeRefresh();
        EXPECT_FALSE(h.upgradeSign->isVisible);
        EXPECT_FALSE(h.tryToLlvUp()) << "one short of the cost";
        s.nano = cost;
        h.upgradeRefresh();
        EXPECT_EQ(h.upgradeSign->isVisible, lvl < 4);
        EXPECT_EQ(h.tryToLlvUp(), lvl < 4);
        if (lvl == 4) {
            EXPECT_EQ(h.lvl, 4);
            EXPECT_EQ(s.nano, cost);
            continue;
        }
        EXPECT_EQ(h.lvl, lvl + 1);
        EXPECT_EQ(s.nano, 0);
        // A successful upgrade takes the whole cost from the defender, puts the hive to sleep and
        // clears upgradeable.
        EXPECT_EQ(h.sleep, 1000);
        EXPECT_FALSE(h.upgradeable);
        EXPECT_FALSE(h.upgradeSign->isVisible);
        EXPECT_FALSE(h.tryToLlvUp()) << "not upgradeable again before a full clock";
    }
}

TEST_F(HivesTest, UpgradeSignGoesWhenTheHiveTurnsNeutralOrFreezes)
{
    struct Case
    {
        const char* name;
        std::function<void(screenGame&, Hive&, Squad& defender)> change;
    };
    for (const Case& c :
         std::vector<Case>{{"neutralised",
                            [this](screenGame&b, Hive&h, Squad&defender) {
                                // This has to come first, as a hive with a defender cannot be
                                // captured.
                                defender.setAct("moving"); // sent away: the hive has no defender
                                Squad& raider = squadAt(b, "2", "l1", 30, 2);
                                raider.conquer = false;
                                // A failed ASSERT inside the lambda leaves the lambda alone; the
                                // test body goes on to its next tick.
                                ASSERT_TRUE(h.captureByUnit(raider));
                                ASSERT_EQ(h.gid, 0);
                            }},
                           {"frozen", [](screenGame&, Hive&h, Squad&) {
                                h.addCon({5000, "freeze", 0});
                            }}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        battle->upgradesAllowed = true;
        Hive& h = hive(*battle, "1");
        own(h, 1);
        h.reload = 0;
        h.reloadmax = 1e9; // no production during the test
        h.upgradeable = true;
        Squad& defender = squadAt(*battle, "1", "l1", 30, 1);
        // The sign is set during the tick, so one is needed to show it before the change and
        // another to take it away.
        tick(*battle);
        ASSERT_TRUE(h.upgradeSign->isVisible);
        ASSERT_TRUE(h.upgradeSign->isPlaying());

        c.change(*battle, h, defender);
        tick(*battle);
        EXPECT_FALSE(h.upgradeSign->isVisible);
        EXPECT_FALSE(h.upgradeSign->isPlaying());
    }
}

TEST_F(HivesTest, CaptureTakesOrNeutralisesTheHiveAndItsMagnetFollows)
{
    struct Case
    {
        bool conquer;
        int side, lvl;
    };
    // A conquering squad gets the hive at its level, with its own side's barrier values: 2 to
    // start and 6 at most. One that does not conquer leaves it neutral and a level lower, 3 to 2.
    for (const Case& c : {Case{true, 2, 3}, Case{false, 0, 2}}) {
        SCOPED_TRACE(c.conquer);
        auto battle = arena();
        battle->game_players[2].skills["barrier_start"] = 2;
        battle->game_players[2].skills["barrier_max"] = 6;
        Hive& h = hive(*battle, "3");
        own(h, 1);
        battle->setGid(*battle->node("4"), 1);
        h.lvl = 3;
        // Without barrier points the squad takes no damage on arrival, so the outcome depends on
        // conquer alone.
        h.bp = 0;
        h.bpmax = 4;
        Squad& s = squadAt(*battle, "2", "l1", 30, 2);
        s.conquer = c.conquer;
        EXPECT_TRUE(h.captureByUnit(s));
        EXPECT_EQ(h.gid, c.side);
        EXPECT_EQ(h.lvl, c.lvl);
        EXPECT_EQ(h.bp, c.conquer ? 2 : 0);
        EXPECT_EQ(h.bpmax, c.conquer ? 6 : 4) << "a neutralised hive keeps its barrier";
        EXPECT_EQ(battle->node("4")->gid, c.side) << "the magnet takes the hive's side";
        EXPECT_EQ(battle->stats.hives_lost, 1);
        // Side 2 starts without a hive and a limit of 1; the hive it conquers adds one, a
        // neutralised hive adds nothing.
        EXPECT_EQ(battle->limits[2], 1 + (c.conquer ? 1 : 0));
    }
}

TEST_F(HivesTest, DefendersBlockTheCapture)
{
    auto battle = arena();
    Hive& h = hive(*battle, "3");
    own(h, 1);
    h.bp = 4;
    squadAt(*battle, "3", "l1", 5, 1);
    Squad& s = squadAt(*battle, "2", "l1", 30, 2);
    // The refusal comes before the barrier is used: neither the squad's 30 nor the barrier's 4
    // changes.
    EXPECT_FALSE(h.captureByUnit(s));
    EXPECT_EQ(s.nano, 30);
    EXPECT_EQ(h.bp, 4);
    EXPECT_EQ(h.gid, 1);
}

TEST_F(HivesTest, SquadsMaxOneWithOneHiveAllowsThreeLiveSquads)
{
    auto battle = arena();
    battle->game_players[1].skills["squads_max"] = 1;
    Hive& h = hive(*battle, "1");
    own(h, 1);
    // One to begin with, one for the hive and one for the skill make 3.
    EXPECT_EQ(battle->limits[1], 3);
    const std::vector<std::vector<std::string>> away = {{"2"}, {"2", "3"}, {"2", "3", "6"}};
    for (int made = 1; made <= 3; ++made) {
        fullClock(h);
        ASSERT_EQ(battle->units.size(), static_cast<std::size_t>(made));
        // Sent away (no longer a defender), each to its own end so that they never merge.
        send(*battle->units.back(), away[static_cast<std::size_t>(made - 1)]);
    }
    EXPECT_FALSE(battle->checkLimit(1));
    fullClock(h);
    EXPECT_EQ(battle->units.size(), 3u);
    // At the limit the hive goes to sleep as it does with a full defender, instead of producing.
    EXPECT_EQ(h.sleep, 300);
    frame();
    EXPECT_EQ(textOf(*battle->squadstxt), "3/3") << "the HUD follows within the frame";
}

TEST_F(HivesTest, PopulationCounterFollowsEveryChangeOfTheAmountsWithinTheFrame)
{
    struct Case
    {
        const char* name;
        std::function<void(screenGame&, Hive& home, Squad& defender)> change;
    };
    for (const Case& c : std::vector<Case>{
             {"the hive fills its defender",
              [](screenGame&, Hive&home, Squad&) { home.reload = home.reloadmax; }},
             {"a tesla hit it survives", [this](screenGame&b, Hive&, Squad&) { own(hive(b, "5"), 2); }},
             {"the upgrade is paid", [](screenGame&, Hive&home, Squad&) {
                  home.upgradeable = true;
                  ASSERT_TRUE(home.tryToLlvUp());
              }}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        Hive& home = hive(*battle, "1");
        own(home, 1);
        // own() leaves the clock full, so it is emptied here; otherwise the tick before the change
        // would already fill the defender.
        home.reload = 0;
        home.reloadmax = 1e9; // no production unless the case fills the clock
        Squad& defender = squadAt(*battle, "1", "l1", 30, 1);
        squadAt(*battle, "5", "l1", 200, 1); // in reach of the tesla hive once side 2 owns it
        tick(*battle);
        const double before = battle->countUnitsByGid(1).second;
        ASSERT_EQ(textOf(*battle->populationtxt), formatNumber(before));

        c.change(*battle, home, defender);
        tick(*battle);
        const double after = battle->countUnitsByGid(1).second;
        // Without a real change the comparison below would pass even if the counter were never
        // refreshed.
        ASSERT_NE(after, before) << "the case should change the player's amounts";
        // Damage can leave fractions, and the counter shows the sum rounded down.
        EXPECT_EQ(textOf(*battle->populationtxt), formatNumber(std::floor(after)));
    }
}

TEST_F(HivesTest, OwnSquadPassingThroughResetsTheBarrierToItsStart)
{
    auto battle = arena();
    battle->game_players[1].skills["barrier_start"] = 1;
    Hive& h = hive(*battle, "3");
    own(h, 1);
    h.reload = 0;
    h.reloadmax = 1e9;
    h.bp = 3;
    Squad& s = squadAt(*battle, "2", "l1", 10, 1);
    send(s, {"3", "6"});
    for (int i = 0; i < 400 && s.hive->_id != "6"; ++i) tick(*battle);
    ASSERT_EQ(s.hive->_id, "6");
    // The passing squad sets the barrier to barrier_start even when that lowers it, here from 3 to
    // 1, and the hive keeps its side.
    EXPECT_EQ(h.bp, 1);
    EXPECT_EQ(h.gid, 1);
    EXPECT_EQ(s.act, "idle");
    EXPECT_EQ(s.x, 1200);
    EXPECT_EQ(s.y, 500);
}

TEST_F(HivesTest, HeavyHiveUpgradesItsLightDefender)
{
    auto battle = arena();
    Hive& h = hive(*battle, "7");
    own(h, 2);
    Squad& light = squadAt(*battle, "7", "l2", 33, 2);
    // The light squad is replaced rather than changed: a new heavy squad with the same 33 takes
    // its place at the hive, and the old one stays in the list marked dead. That is why two units
    // are counted and why the reference to the light squad can still be read. The work uses up the
    // clock.
    h.turn(0);
    ASSERT_EQ(battle->units.size(), 2u);
    EXPECT_TRUE(light.dead);
    const Squad& made = *battle->units[1];
    EXPECT_EQ(made.utype, "h2");
    EXPECT_EQ(made.nano, 33);
    EXPECT_EQ(made.act, "idle");
    EXPECT_EQ(made.hive.get(), &h);
    EXPECT_EQ(h.reload, 0);
}

TEST_F(HivesTest, ChangeHTypeStepsThroughTheTypes)
{
    auto battle = arena();
    Hive& h = hive(*battle, "1");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        h.changeHType();
        seen.push_back(h.htype);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"air", "heavy", "tesla", "control", "normal"}));
    // A given type is taken as it is, even an unknown one, and the step from an unknown type leads
    // to normal. Had the hive stayed normal, the step would have led to air.
    h.changeHType("odd");
    h.changeHType();
    EXPECT_EQ(h.htype, "normal");
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(HivesTest, StartingSquadCapturesItsHiveAndGrowsTheBarrier)
{
    // The map owns nothing by itself: side 2 gets the hive, and with it the magnet next to it,
    // through the unit standing there. This happens during loading, so the test runs no frame
    // before looking.
    shipText("map81", R"({"nodes": [{"id": "1", "x": 300, "y": 500, "utype": "hive", "neighbors": ["2"]},
                                    {"id": "2", "x": 900, "y": 300, "utype": "magnet", "neighbors": ["1"]}],
                         "units": [{"utype": "l1", "gid": 2, "val": 12, "point_id": "1"}]})");
    auto battle = openLoaded("map81");
    const Hive& h = hive(*battle, "1");
    ASSERT_EQ(battle->units.size(), 1u);
    const Squad& s = *battle->units[0];
    EXPECT_EQ(s.gid, 2);
    EXPECT_EQ(s.nano, 12 + battle->getSkill(2, "starting_nano"));
    EXPECT_EQ(h.gid, 2);
    EXPECT_EQ(h.bp, battle->getSkill(2, "barrier_start") + battle->getSkill(2, "barrier_home"));
    EXPECT_EQ(battle->node("2")->gid, 2);
}

TEST_F(HivesTest, SidesOutsideTheStatisticsAreNotCounted)
{
    auto battle = arena();
    Hive& h = hive(*battle, "1");
    own(h, 6);
    // Gives side 6 a light unit type to produce.
    battle->game_players[6].light = "l1";
    h.turn(0);
    ASSERT_EQ(battle->units.size(), 1u) << "side 6 produces";
    const DamageSource side7{7, 0};
    // Both the victim's side and the source's side lie outside the counted range 1 to 4. The squad
    // still loses its 3, from the 10 of a level 1 step to 7, so the battle works as usual and the
    // statistics alone leave these sides out.
    battle->units[0]->takeDamage(3, dmg_type_true, "dying", true, &side7);
    for (int side = 1; side <= 4; ++side) {
        EXPECT_EQ(BattleStats::of(battle->stats.population, side), 0);
        EXPECT_EQ(BattleStats::of(battle->stats.killed, side), 0);
    }
    EXPECT_EQ(battle->units[0]->nano, 7);
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(HivesTest, PlayersLightSquadArrivingAtItsFullHeavyHiveTakesTheCommandersType)
{
    auto battle = arena();
    app.login_obj.heavy = "h1";
    Hive& h = hive(*battle, "7");
    own(h, 1);
    Squad& s = squadAt(*battle, "7", "l1", 20, 1);
    s.setAct("moving"); // arriving, so not a defender
    // The conversion happens within the arrival itself, without a turn of the hive. It needs the
    // full clock left by own() and empties it; the new squad takes its type from the login record
    // and keeps the amount of 20.
    EXPECT_TRUE(h.captureByUnit(s));
    EXPECT_TRUE(s.dead);
    ASSERT_EQ(battle->units.size(), 2u);
    EXPECT_EQ(battle->units[1]->utype, "h1");
    EXPECT_EQ(battle->units[1]->nano, 20);
    EXPECT_EQ(h.reload, 0);
}

TEST_F(HivesTest, LaserTraceFadesInAndOutThenBlastsAtItsEnd)
{
    auto battle = arena();
    const std::size_t before = battle->gfxmc->numChildren();
    battle->add_laser_trace({100, 100}, {400, 120});
    ASSERT_EQ(battle->gfxmc->numChildren(), before + 2);
    // The white line is added first and the red one on top of it, so they are told apart by their
    // place in the layer.
    const auto white = battle->gfxmc->child(before), red = battle->gfxmc->child(before + 1);
    EXPECT_EQ(white->alpha, 0);
    EXPECT_EQ(red->alpha, 0);
    for (int i = 0; i < 6; ++i) frame(); // 250 ms: both shown
    EXPECT_DOUBLE_EQ(white->alpha, 0.2);
    EXPECT_DOUBLE_EQ(red->alpha, 0.8);
    // Both go within 500 ms; the blast plays at the end point as the white line goes.
    for (int i = 0; i < 6 && !white->removed(); ++i) frame();
    ASSERT_TRUE(white->removed());
    ASSERT_EQ(battle->gfxmc->numChildren(), before + 2) << "the red line and the blast";
    // With the white line gone, the red one has moved down to its place and the blast follows it.
    EXPECT_EQ(battle->gfxmc->child(before + 1)->x, 400);
    EXPECT_EQ(battle->gfxmc->child(before + 1)->y, 120);
    for (int i = 0; i < 6 && !red->removed(); ++i) frame();
    EXPECT_TRUE(red->removed());
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(battle->gfxmc->numChildren(), before) << "the effect layer takes the played blast away";
}

} // namespace
} // namespace game
