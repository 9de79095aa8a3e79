/*
 * Checks how squads fight, merge, walk, fly, freeze and die by stepping a battle one fixed frame
 * at a time and reading the squads' fields. A test places squads with squadAt, drives them with
 * tick or ticks, or steps or damages one directly, then compares amounts, actions and list
 * membership. Expected frame counts follow from animation frames of 40 ms against battle steps of
 * about 41.7 ms, so changing a sequence length or the step shifts them. Loops that wait for an
 * event carry a frame cap, so a broken rule fails an expectation instead of hanging. Table cases
 * open their own arena, so no battle state passes between them.
 */
#include "SquadFixture.h"
#include "engine/display/Sprite.h"
#include "engine/files/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gmock/gmock.h>

namespace game {
namespace {

using SquadsTest = SquadFixture;

TEST_F(SquadsTest, ExchangeUsesTheAmountsBeforeItAndAFrozenSquadDoesNotShootBack)
{
    struct Case
    {
        const char* name;
        bool otherFrozen;
        double critC; // the stepping squad's critical chance
        double steppingAfter, otherAfter;
    };
    const double hit = std::sqrt(50.0);
    // A critical hit deals 1.5 times the root, about 10.61. The chance of 100 makes it certain,
    // and since it is set on the stepping squad alone, the answering shot stays plain.
    for (const Case& c : {Case{"equal", false, 0, 50 - hit, 50 - hit}, Case{"frozen", true, 0, 50, 50 - hit},
                          Case{"critical", false, 100, 50 - hit, 50 - hit * 1.5}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        Squad& a = squadAt(*battle, "2", "l1", 50, 1);
        Squad& b = squadAt(*battle, "2", "l1", 50, 2);
        // The offset puts b to the right of a, which fixes the facings expected below.
        b.x += 100;
        b.place();
        a.dmg_crit_c = c.critC;
        if (c.otherFrozen) b.addCon({5000, "freeze", 0});
        // Counted after the freeze is added, so the difference below comes from the tick alone.
        const std::size_t effects = battle->gfxmc->numChildren();
        tick(*battle);
        EXPECT_DOUBLE_EQ(a.nano, c.steppingAfter);
        EXPECT_DOUBLE_EQ(b.nano, c.otherAfter);
        EXPECT_EQ(a.act, "shooting");
        EXPECT_EQ(b.act, c.otherFrozen ? "idle" : "shooting");
        EXPECT_EQ(a.facing, 1);
        if (!c.otherFrozen) {
            EXPECT_EQ(b.facing, -1);
        }
        EXPECT_EQ(battle->gfxmc->numChildren(), effects + (c.critC > 0 ? 1 : 0)) << "the critical hit's text";
    }
}

TEST_F(SquadsTest, EachPairFiresOncePerShootingAnimation)
{
    auto battle = arena();
    Squad& a = squadAt(*battle, "2", "l1", 100, 1);
    Squad& b = squadAt(*battle, "2", "l1", 100, 2);
    b.x += 100;
    std::vector<double> amounts;
    for (int i = 0; i < 8; ++i) {
        tick(*battle);
        amounts.push_back(a.nano);
    }
    // Shooting lasts 3 frames of 40 ms: the exchange comes back on the frame that ends it.
    const double first = 100 - 10;
    // The first shot falls at index 0. Two further ticks cover about 83.3 ms of the 120 ms and
    // three cover 125 ms, so the next exchange shows at index 3.
    EXPECT_DOUBLE_EQ(amounts[0], first);
    EXPECT_DOUBLE_EQ(amounts[1], first);
    EXPECT_DOUBLE_EQ(amounts[2], first);
    // The second hit takes the root of the 90 left, about 9.49, from both sides alike.
    EXPECT_LT(amounts[3], first);
    EXPECT_DOUBLE_EQ(a.nano, b.nano);
}

// The strong squad's hit is the root of 100, so 10, and the weak one has 4: its amount stops at 0
// rather than going negative. Its answer still uses the 4 it had before, so the strong squad loses
// 2.
TEST_F(SquadsTest, SquadShotToZeroDiesWhenItsShootingAnimationEnds)
{
    auto battle = arena();
    Squad& strong = squadAt(*battle, "2", "l1", 100, 1);
    Squad& weak = squadAt(*battle, "2", "l1", 4, 2);
    weak.x += 50;
    tick(*battle);
    EXPECT_EQ(weak.nano, 0);
    EXPECT_FALSE(weak.dead) << "a combat shot is not final";
    // A missing text object passes as well as an empty one; what matters is that no 0 is
    // displayed.
    EXPECT_EQ(weak.hpText ? textOf(*weak.hpText) : "", "");
    int frames = 1;
    while (!weak.dead && frames < 10) {
        tick(*battle);
        ++frames;
    }
    EXPECT_TRUE(weak.dead);
    EXPECT_EQ(frames, 4) << "the shot's frame, then three 41.7 ms frames to cover 120 ms of shooting";
    EXPECT_TRUE(weak.act == "dying" || weak.act == "exploded");
    EXPECT_EQ(log.count("undecided death!"), 0u) << "a death at zero in combat is no fault to log";
    EXPECT_EQ(battle->stats.squads_kills, 0) << "deaths at 0 count in no counter";
    EXPECT_DOUBLE_EQ(strong.nano, 100 - 2);
}

// The exchange with the first enemy takes the weak squad to 0 while the second enemy is still in
// range. The idle action and the untouched 100 show that the second neither shoots nor is shot at
// in that tick.
TEST_F(SquadsTest, SquadShotToZeroFiresAtNoOtherSquadInItsStep)
{
    auto battle = arena();
    Squad& weak = squadAt(*battle, "2", "l1", 4, 1);
    Squad& first = squadAt(*battle, "2", "l1", 100, 2);
    Squad& second = squadAt(*battle, "2", "l1", 100, 2);
    first.x += 50; // both in range of the weak squad, too far apart to merge
    second.x += 100;
    first.place();
    second.place();
    tick(*battle);
    EXPECT_EQ(weak.nano, 0);
    EXPECT_EQ(first.act, "shooting");
    EXPECT_EQ(second.act, "idle");
    EXPECT_DOUBLE_EQ(second.nano, 100);
}

// A squad at zero dies at the end of an animation, not at the moment its amount runs out. A
// looping walk has no such end, so the squad reaches node 2 and turns idle before it can die.
TEST_F(SquadsTest, FrozenSquadAtZeroWalksOnAndDiesAfterItArrives)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "1", "l1", 10, 1);
    send(s, {"2"});
    s.addCon({200, "freeze", 0});
    s.nano = 0;
    // Ten ticks are about 417 ms, well past the 200 ms freeze, so the squad is thawed and at zero
    // while it still walks.
    ticks(*battle, 10);
    EXPECT_FALSE(s.dead) << "moving loops, so no animation ends while it walks";
    EXPECT_EQ(s.act, "moving");
    for (int i = 0; i < 200 && s.act == "moving"; ++i) tick(*battle);
    EXPECT_EQ(s.act, "idle");
    EXPECT_FALSE(s.dead);
    // Idle lasts 5 frames of 40 ms, which about five ticks cover; ten leave room.
    for (int i = 0; i < 10 && !s.dead; ++i) tick(*battle);
    EXPECT_TRUE(s.dead) << "its idle animation ended";
}

// The stepping squad absorbs the other only when it is strictly larger: 30 against 20 keeps a,
// while 20 against 20 goes to b.
TEST_F(SquadsTest, MergesKeepTheAbsorbersIdAndNeedTheSameDestination)
{
    struct Case
    {
        const char* name;
        double a, b;
        std::vector<std::string> pathA, pathB; // empty: idle on the node
        bool bOnOtherNode;
        int absorber; // 0 none, 1 the stepping squad a, 2 the other b
    };
    for (const Case& c : std::vector<Case>{{"equal idle", 20, 20, {}, {}, false, 2},
                                           {"larger steps", 30, 20, {}, {}, false, 1},
                                           {"moving together", 20, 25, {"3"}, {"3"}, false, 2},
                                           {"moving apart", 20, 20, {"3"}, {"1"}, false, 0},
                                           {"idle on other nodes", 20, 20, {}, {}, true, 0},
                                           {"above the cap", 50, 40, {}, {}, false, 1}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        Squad& a = squadAt(*battle, "2", "l1", c.a, 1);
        Squad& b = squadAt(*battle, "2", "l1", c.b, 1);
        // Copied before the step, so the check below compares with the ids from before the merge.
        const std::string idA = a._id, idB = b._id;
        if (!c.pathA.empty()) send(a, c.pathA);
        if (!c.pathB.empty()) send(b, c.pathB);
        // Only the node changes, not the position: b still stands where a does, so it is the
        // differing node and not distance that prevents the merge.
        if (c.bOnOtherNode) b.hive = battle->nodeMap.at("1");
        // Steps a alone, with no time passing. A full tick would step b as well, and the table's
        // split into stepping squad and other would no longer hold.
        battle->unitAct(a, 0);
        if (c.absorber == 0) {
            EXPECT_FALSE(a.dead);
            EXPECT_FALSE(b.dead);
            continue;
        }
        Squad& kept = c.absorber == 1 ? a : b;
        Squad& gone = c.absorber == 1 ? b : a;
        EXPECT_EQ(kept.nano, c.a + c.b) << "the cap does not limit a merge";
        EXPECT_EQ(kept._id, c.absorber == 1 ? idA : idB);
        EXPECT_FALSE(kept.dead);
        EXPECT_TRUE(gone.dead);
        EXPECT_EQ(gone.nano, 0);
    }
}

// Death and removal are separate moments. A squad that is merged away or replaced while idle goes
// in the next tick, without finishing its 5 idle frames. One replaced during shooting, or killed
// by final damage, stays until that animation of 3 frames ends, which three ticks, about 125 ms,
// cover.
TEST_F(SquadsTest, DeadSquadsLeaveTheListWhenTheFrameLoopsRuleSays)
{
    struct Case
    {
        const char* name;
        std::function<void(screenGame&, Squad&)> kill;
        int frames; // the frame in which it leaves the list
        bool fades; // its view stays in the top effect layer
    };
    // The upgrade leaves the old squad dead and puts another type in its place. An ASSERT inside a
    // lambda returns from the lambda only, so the test runs on after a failure here.
    const auto upgrade = [](screenGame& b, Squad& s) {
        ASSERT_TRUE(s.upgradeType(b.nodePtr(*b.node("2")), std::string("h1")));
    };
    for (const Case& c : std::vector<Case>{
             {"absorbed in a merge", [this](screenGame&b, Squad&) { squadAt(b, "2", "l1", 30, 1); }, 1,
              false},
             {"replaced while idle", upgrade, 1, false},
             {"replaced while shooting",
              [&](screenGame&b, Squad&s) {
                  s.setAct("shooting");
                  upgrade(b, s);
              },
              kShootingFrames, false},
             {"killed by final damage",
              [](screenGame&, Squad&s) { s.takeDamage(100, dmg_type_true, "dying", true, nullptr); },
              kDyingFrames, true}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        Squad& s = squadAt(*battle, "2", "l1", 20, 1);
        c.kill(*battle, s);
        // Compares shared pointers, so it looks for this very object and not for a squad that
        // resembles it.
        const auto listed = [&] {
            return std::find(battle->units.begin(), battle->units.end(), s.shared_from_this()) !=
                   battle->units.end();
        };
        int frames = 0;
        while (listed() && frames < 10) {
            tick(*battle);
            ++frames;
        }
        EXPECT_TRUE(s.dead);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(!s.view->removed() && s.view->parent() == battle->gfxmc.get(), c.fades);
    }
}

// The damage dealt is the amount times 100 / (100 + armour), where armour is the squad's own, plus
// its defence while it has no target, less the source's penetration. With armour 20 and
// penetration 30 that gives -10, halved to -5, so 100 deals 100 * 100 / 95, about 105.3.
TEST_F(SquadsTest, DamageByArmourDefencePenetrationAndType)
{
    struct Case
    {
        const char* name;
        double armor, defense, penetration;
        bool hasTarget;
        int dtype;
        double amount, dealt;
    };
    // The lowest armour, -99, leaves a divisor of 1 and turns an amount of 1 into 100. It is not
    // halved afterwards, since -49.5 would deal about 1.98.
    for (const Case& c : std::vector<Case>{
             {"plain", 0, 0, 0, false, dmg_type_normal, 100, 100},
             {"armour 100 halves", 100, 0, 0, false, dmg_type_normal, 100, 50},
             {"defence without a target", 50, 50, 0, false, dmg_type_normal, 100, 50},
             {"no defence with a target", 50, 50, 0, true, dmg_type_normal, 100, 100 * 100 / 150.0},
             {"penetration below zero halves", 20, 0, 30, false, dmg_type_normal, 100, 100 * 100 / 95.0},
             {"armour -300 counts as -99", -300, 0, 0, false, dmg_type_normal, 1, 100},
             {"true damage ignores armour", 100, 0, 0, false, dmg_type_true, 70, 70},
             {"never negative", 0, 0, 0, false, dmg_type_normal, -5, 0},
             {"capped at the amount", 0, 0, 0, false, dmg_type_true, 5000, 1000}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        Squad& s = squadAt(*battle, "2", "l1", 1000, 1);
        s.armor = c.armor;
        s.defense = c.defense;
        if (c.hasTarget) s.tar = battle->nodeMap.at("3");
        const DamageSource source{2, c.penetration};
        EXPECT_DOUBLE_EQ(s.takeDamage(c.amount, c.dtype, "dying", false, &source), c.dealt);
        EXPECT_DOUBLE_EQ(s.nano, 1000 - c.dealt);
        // The squad is on side 1 and the source on side 2, so one amount is booked twice. It is
        // the damage after armour and cap: 5000 against a squad of 1000 counts as 1000.
        EXPECT_DOUBLE_EQ(BattleStats::of(battle->stats.killed, 2), c.dealt);
        EXPECT_DOUBLE_EQ(BattleStats::of(battle->stats.lost, 1), c.dealt);
    }
    // The other side's losses count as well.
    auto battle = arena();
    Squad& enemy = squadAt(*battle, "2", "l1", 1000, 2);
    const DamageSource player{1, 0};
    enemy.takeDamage(40, dmg_type_true, "dying", false, &player);
    EXPECT_DOUBLE_EQ(BattleStats::of(battle->stats.lost, 2), 40);
    EXPECT_DOUBLE_EQ(BattleStats::of(battle->stats.killed, 1), 40);
}

// A hit is reckoned first and then adds a condition worth 100 armour, so three hits of 100 meet
// armour 0, 100 and 200 and deal 100, 50 and about 33.3.
TEST_F(SquadsTest, OneshotSquadGetsAnArmourConditionPerHitFromTheNextHitOn)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "2", "l1", 1000, 1);
    s.oneshot = true;
    std::vector<double> dealt;
    for (int i = 0; i < 3; ++i) dealt.push_back(s.takeDamage(100, dmg_type_normal, "dying", false, nullptr));
    EXPECT_TRUE(s.ready);
    EXPECT_DOUBLE_EQ(dealt[0], 100);
    EXPECT_DOUBLE_EQ(dealt[1], 50);
    EXPECT_DOUBLE_EQ(dealt[2], 100 / 3.0);
    EXPECT_EQ(s.cons.size(), 3u);
    EXPECT_EQ(s.armor, 300);
    // Turning by exactly 1000 keeps the three conditions; one more drops them together and takes
    // their armour away again.
    s.turnCons(1000);
    EXPECT_EQ(s.armor, 300) << "a condition ends once its ttl is below 0";
    s.turnCons(1);
    EXPECT_EQ(s.armor, 0);
    EXPECT_TRUE(s.cons.empty());
}

// Final damage kills a squad left at 0.5, though the amount stays 0.5 and is not rounded to 0; the
// same hit as a plain shot leaves it alive. In the three flight actions the requested "exploded"
// gives way to "flydie".
TEST_F(SquadsTest, FinalDamageLeavingHalfKillsAndInTheAirItIsFlydie)
{
    struct Case
    {
        const char* act;
        bool final;
        bool dead;
        const char* after;
    };
    for (const Case& c : {Case{"idle", true, true, "exploded"}, Case{"idle", false, false, "idle"},
                          Case{"takeoff", true, true, "flydie"}, Case{"fly", true, true, "flydie"},
                          Case{"landing", true, true, "flydie"}}) {
        SCOPED_TRACE(std::string(c.act) + (c.final ? " final" : " shot"));
        auto battle = arena();
        Squad& s = squadAt(*battle, "8", "l1", 10.5, 1);
        s.setAct(c.act);
        // The source has the squad's own side, which is how one death raises both the lost and the
        // kill counter.
        const DamageSource player{1, 0};
        s.takeDamage(10, dmg_type_true, "exploded", c.final, &player);
        EXPECT_DOUBLE_EQ(s.nano, 0.5);
        EXPECT_EQ(s.dead, c.dead);
        EXPECT_EQ(s.act, c.after);
        EXPECT_EQ(s.view->parent() == battle->gfxmc.get(), c.dead) << "the dead fade in the top effect layer";
        EXPECT_EQ(battle->stats.squads_lost, c.dead ? 1 : 0);
        EXPECT_EQ(battle->stats.squads_kills, c.dead ? 1 : 0);
        // This call has to stay last, because on a living squad it may change the action. A dead
        // one must refuse it, or it could go back to idle.
        EXPECT_FALSE(s.setAct("idle") && c.dead);
    }
}

// The middle itself belongs to the left half: a squad at 1024 faces right, one at 1025 faces left.
TEST_F(SquadsTest, FacingAtTheWorldsMiddle)
{
    auto battle = arena();
    battle->addPoint(1024, 100, "90", false);
    battle->addPoint(1025, 100, "91", false);
    EXPECT_EQ(squadAt(*battle, "90", "l1", 10, 1).facing, 1);
    Squad& left = squadAt(*battle, "91", "l1", 10, 1);
    EXPECT_EQ(left.facing, -1);
    EXPECT_EQ(left.view->xScale, -1);
    // The view is mirrored by -1, so the text needs its own -1 to cancel it: -1 times -1 is 1.
    EXPECT_EQ(left.hpText->xScale, -1) << "the amount text reads the right way";
}

TEST_F(SquadsTest, MovementArrivesExactlyAndFollowsThePath)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "1", "l1", 10, 1);
    send(s, {"2", "3"});
    std::vector<std::string> reached;
    for (int i = 0; i < 400 && s.act == "moving"; ++i) {
        tick(*battle);
        // Notes a node only when it changes, so the list gives the nodes in the order the squad
        // belonged to them. Node 1 stays its node until it reaches 2.
        if (reached.empty() || reached.back() != s.hive->_id) reached.push_back(s.hive->_id);
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(s.act, "idle");
    // Compared without a tolerance: the last step must end on the node's coordinates, not merely
    // within one step of them.
    EXPECT_EQ(s.x, 900);
    EXPECT_EQ(s.y, 500);
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.tar, nullptr);
    EXPECT_EQ(hive(*battle, "3").gid, 1) << "arriving took the neutral hive";
}

TEST_F(SquadsTest, FlightDriftsTakesOffFliesAndLands)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "8", "l1", 10, 1);
    bool landed = false;
    s.onLanding = [&] { landed = true; };
    // The route is set by hand because send would put the squad in its moving action instead of
    // takeoff.
    s.path = {{"1", nullptr}};
    s.setTar(battle->nodeMap.at("1"));
    s.setAct("takeoff");
    // Screen y grows downwards, so a negative speed lifts the squad.
    EXPECT_DOUBLE_EQ(s.vy, -50 * s.speed);
    tick(*battle);
    // Two ticks, about 83.3 ms, cover the 80 ms of takeoff.
    tick(*battle);
    EXPECT_EQ(s.act, "fly") << "takeoff has 2 frames";
    EXPECT_FALSE(s.shadow->isVisible);
    const double y = s.y;
    tick(*battle);
    EXPECT_LT(s.y, y) << "drifting up";
    for (int i = 0; i < 400 && s.act == "fly"; ++i) tick(*battle);
    EXPECT_EQ(s.act, "landing");
    EXPECT_TRUE(landed);
    EXPECT_EQ(s.x, 300);
    EXPECT_EQ(s.y, 500);
    ticks(*battle, 2);
    EXPECT_EQ(s.act, "idle");
}

// The fixture registers sheets for l1, l2, h1, h2, boss1 and cyclope100. So boss3 and s150 fall
// back to h1, f1 to l1 and cyclope140 to cyclope100, while boss1 uses its own.
TEST_F(SquadsTest, TypesWithoutASheetBorrowOneOfTheirClass)
{
    struct Case
    {
        const char* type;
        const char* sheet;
    };
    for (const Case& c : {Case{"l1", "l1"}, Case{"boss3", "h1"}, Case{"s150", "h1"}, Case{"f1", "l1"},
                          Case{"cyclope140", "cyclope100"}, Case{"boss1", "boss1"}}) {
        SCOPED_TRACE(c.type);
        auto battle = arena();
        Squad& s = squadAt(*battle, "2", c.type, 5, 1);
        EXPECT_EQ(s.sheet, c.sheet);
        ASSERT_NE(s.body, nullptr);
        EXPECT_EQ(s.body->sequence(), "idle");
        EXPECT_EQ(s.body->numFrames(), kIdleFrames);
        // Death at zero needs an animation that ends. If the borrowed body did not play, none
        // would end and the squad would stay alive at 0.
        s.nano = 0;
        for (int i = 0; i < 10 && !s.dead; ++i) tick(*battle);
        EXPECT_TRUE(s.dead) << "it dies by the end of its borrowed idle animation";
    }
}

// Types are drawn at random, so the test repeats: one unfit draw on either node is enough to fail.
// With the type and amount left out, addUnit chooses both, and the amount is 10.
TEST_F(SquadsTest, RandomTypesFitTheNode)
{
    auto battle = arena();
    for (int i = 0; i < 60; ++i) {
        const Squad& onHeavy = battle->addUnit(battle->nodeMap.at("7"), std::nullopt, std::nullopt, 2);
        EXPECT_NE(onHeavy.itype, "light");
        EXPECT_FALSE(onHeavy.nohp);
        const Squad& onPoint = battle->addUnit(battle->nodeMap.at("2"), std::nullopt, std::nullopt, 2);
        EXPECT_NE(onPoint.itype, "heavy");
        EXPECT_FALSE(onPoint.nohp);
        EXPECT_EQ(onPoint.nano, 10);
    }
    // An id joins the side, the type and a running number. Sixty rounds of two squads make 120, so
    // no squad was skipped or counted twice.
    EXPECT_EQ(battle->units.back()->_id, "2x" + battle->units.back()->utype + "x120");
}

// The first l1 joins with cheats off and is not remembered; otherwise the second would not count
// as new and would write nothing.
TEST_F(SquadsTest, CheatsWriteTheTypesSeenOnlyWhenANewOneJoins)
{
    const auto file = app.documentsDir / "utextures.txt";
    auto battle = arena();
    squadAt(*battle, "2", "l1", 5, 1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "cheats off";
    app.options.options_cheats = true;
    squadAt(*battle, "2", "l1", 5, 1);
    EXPECT_EQ(engine::readWholeFile(file).value_or(""), R"(["l1"])");
    // Deleting the file makes a further write visible, since the file would reappear.
    std::filesystem::remove(file);
    squadAt(*battle, "2", "l1", 5, 1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no new type";
    // A new type writes the whole list again, not just the addition, with h1 ahead of the earlier
    // l1.
    squadAt(*battle, "2", "h1", 5, 1);
    EXPECT_EQ(engine::readWholeFile(file).value_or(""), R"(["h1","l1"])");
}

// The ghost takes over an idle squad of its side. The squad of 30 is ruled out because it is
// moving, and of the two with 25 the one added first is chosen. The ghost inherits that squad's
// amount and node, so it belongs to node 3 despite the 0, 0 passed in.
TEST_F(SquadsTest, GhostPassesToTheStrongestIdleSquad)
{
    auto battle = arena();
    std::vector<std::string> radio;
    battle->hooks.commanderRadioIn = [&](const std::string& text, const std::string&, double) {
        radio.push_back(text);
    };
    // With no squad in the battle there is nothing to take over, and the caller gets null.
    EXPECT_EQ(battle->addGhost(0, 0, "h1", 2, true, nullptr), nullptr);
    squadAt(*battle, "2", "l1", 30, 2).setAct("moving");
    squadAt(*battle, "1", "l1", 20, 2);
    Squad& strongest = squadAt(*battle, "3", "l1", 25, 2);
    squadAt(*battle, "6", "l1", 25, 2);
    Squad* ghost = battle->addGhost(0, 0, "h1", 2, true, nullptr);
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(strongest.dead);
    EXPECT_EQ(ghost->utype, "h1");
    EXPECT_EQ(ghost->nano, 25);
    EXPECT_EQ(ghost->hive->_id, "3");
    EXPECT_EQ(ghost->act, "special");
    EXPECT_TRUE(ghost->ghost);
    EXPECT_EQ(radio, (std::vector<std::string>{"virus_contained", "virus_spread"}));
}

// The side argument works together with the flag after it: false leaves that side out, true asks
// for it, and -1 with false leaves nobody out.
TEST_F(SquadsTest, QueriesFilterBySideAndKeepListOrder)
{
    auto battle = arena();
    Squad& a = squadAt(*battle, "2", "l1", 5, 1);
    Squad& b = squadAt(*battle, "2", "l1", 5, 2);
    Squad& c = squadAt(*battle, "3", "l1", 5, 2);
    // Marked dead by hand with no tick afterwards, so c stays in the list: the searches by
    // distance pass it over, while getUnitByID still finds it.
    c.dead = true;
    EXPECT_EQ(battle->getNearestUnit(600, 500, 10, 1, false).squad, &b) << "ties go to the earlier";
    EXPECT_EQ(battle->getNearestUnit(600, 500, 10, -1, false).squad, &a);
    EXPECT_EQ(battle->getNearestUnit(900, 500, 10, 1, false).squad, nullptr) << "dead squads are left out";
    EXPECT_EQ(battle->getUnitByID(c._id), &c);
    EXPECT_THAT(battle->getNearestUnitsInRange(600, 500, -1, false, 1e9), ::testing::ElementsAre(&a, &b));
    EXPECT_THAT(battle->getNearestUnitsInRange(600, 500, -1, false, 1e9, 1), ::testing::ElementsAre(&a));
    // Node 2 is at x 600, exactly 10 away, so a range of 11 finds it and a range of 10 does not.
    EXPECT_EQ(battle->getNearestPoint(610, 500, 11).node, battle->node("2"));
    EXPECT_EQ(battle->getNearestPoint(610, 500, 10).node, nullptr) << "strictly within";
    Hive& h = hive(*battle, "3");
    // The hive has to change hands before the queries below, two of which ask for hives of side 2.
    own(h, 2);
    // The hive is 200 away and b is 100 away, both within 250. Squad a stands as near as b but is
    // on the side left out.
    const auto items = battle->getNearestItems(700, 500, 1, false, 250);
    EXPECT_THAT(items.first, ::testing::ElementsAre(&h));
    EXPECT_THAT(items.second, ::testing::ElementsAre(&b));
    EXPECT_EQ(battle->getNearestHive(880, 500, 2, true, 50).hive, &h);
    EXPECT_EQ(battle->getNearestHiveRect(900, 560, 2, true), &h);
    EXPECT_EQ(battle->getNearestReachableHive(*battle->node("1"), 0, false), &h);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Node 2, the next step, still exists, yet losing node 3 further along cancels the whole route.
// Five ticks leave the squad between nodes, so the unchanged x shows that it is not put back on
// one.
TEST_F(SquadsTest, SquadsHeadingForARemovedNodeStopIdleWhereTheyStand)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "1", "l1", 10, 1);
    send(s, {"2", "3"});
    ticks(*battle, 5);
    const double x = s.x;
    battle->node("3")->dead = true;
    battle->redrawConnections();
    EXPECT_EQ(s.act, "idle");
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.tar, nullptr);
    ticks(*battle, 5);
    EXPECT_EQ(s.x, x);
}

// The squad stays frozen until its last freeze ends, with _frozen counting those still running.
// For 100 and 300 ms, three ticks, about 125 ms, end the first, and eight, about 333 ms, end both.
TEST_F(SquadsTest, FreezeShowsIceAndPausesTheBodyUntilItMelts)
{
    // Without ice art the squad still freezes and thaws: the ice is a stand-in that plays nothing.
    for (const bool art : {true, false}) {
        SCOPED_TRACE(art ? "with ice art" : "without ice art");
        auto battle = arena();
        if (!art) app.game_art.byids.erase("ice_on"), app.game_art.byids.erase("ice_off");
        Squad& s = squadAt(*battle, "2", "l1", 10, 1);
        s.addCon({100, "freeze", 0});
        s.addCon({300, "freeze", 0});
        ASSERT_NE(s.ice, nullptr);
        EXPECT_EQ(s.ice->isPlaying(), art);
        EXPECT_EQ(s._frozen, 2);
        EXPECT_FALSE(s.body->isPlaying());
        // Counted while frozen, so the difference at the end is the melt alone.
        const std::size_t effects = battle->gfxmc->numChildren();
        ticks(*battle, 3);
        EXPECT_EQ(s._frozen, 1) << "the shorter freeze ended";
        EXPECT_NE(s.ice, nullptr);
        ticks(*battle, 5);
        EXPECT_EQ(s._frozen, 0);
        EXPECT_EQ(s.ice, nullptr);
        // The sequence can run out soon after the thaw; playing or ended, the body is no longer
        // paused.
        EXPECT_TRUE(s.body->isPlaying() || s.body->hasEnded());
        // The melt plays in the top effect layer; one with nothing to play is gone at once.
        EXPECT_EQ(battle->gfxmc->numChildren(), effects + (art ? 1 : 0));
    }
}

} // namespace
} // namespace game
