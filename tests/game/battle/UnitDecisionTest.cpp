/*
 * Puts squads on the nodes of a small arena and checks what decideUnit makes of them. Because a
 * draw can hold a decision back, the tests call it repeatedly through decideUntilDone and then
 * search the collected results for the outcome they expect or rule out. What a decision did is
 * read from the squad itself: its act, its path and its target. Each test sets hive ownership and
 * battle flags before it places a squad, since these settle which hives count as targets.
 */
#include "game/battle/play/UnitDecision.h"

#include "PlayFixture.h"
#include "game/battle/play/FrameLoop.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using UnitDecisionTest = PlayFixture;

// Decides until the draw lets the decision through (or a bound is reached); the results seen.
std::vector<UnitDecision> decideUntilDone(screenGame& battle, Squad& s, int bound = 60)
{
    std::vector<UnitDecision> seen;
    // The bound ends the loop for a squad that may not decide at all, so tests that expect no
    // decision run through every attempt. Stopping at the first decided keeps the squad as that
    // decision left it.
    for (int i = 0; i < bound; ++i) {
        seen.push_back(decideUnit(battle, s));
        if (seen.back() == UnitDecision::decided) break;
    }
    return seen;
}

bool contains(const std::vector<UnitDecision>& seen, UnitDecision d)
{
    return std::find(seen.begin(), seen.end(), d) != seen.end();
}

TEST_F(UnitDecisionTest, BeginnersAreSparedUntilTheyOwnMoreHives)
{
    auto battle = arena();
    battle->ai_retard = true;
    // One hive each for sides 1 and 2 is a tie, and a tie is enough to spare the player while
    // ai_retard is set.
    own(hive(*battle, "1"), 1);
    own(hive(*battle, "5"), 2);
    Squad& s = squadAt(*battle, "5", "l1", 20, 2);
    std::vector<UnitDecision> seen = decideUntilDone(*battle, s);
    EXPECT_FALSE(contains(seen, UnitDecision::decided)) << "as many hives as the player";
    EXPECT_TRUE(contains(seen, UnitDecision::endStep));
    EXPECT_EQ(s.act, "idle");

    // Side 1 now owns hives 1 and 3 against hive 5 alone, so side 2 is behind and may act. The
    // same squad serves again because it is still idle.
    own(hive(*battle, "3"), 1);
    seen = decideUntilDone(*battle, s);
    ASSERT_TRUE(contains(seen, UnitDecision::decided)) << "fewer hives than the player";
    EXPECT_FALSE(contains(seen, UnitDecision::endStep));
    EXPECT_EQ(s.act, "moving");
    // The path leaves out the starting node 5 and ends at the target hive.
    EXPECT_EQ(pathIds(s), (std::vector<std::string>{"6", "3"}));
}

TEST_F(UnitDecisionTest, EqualPathLengthsGoToTheEarlierHiveOfTheNodeList)
{
    // From hive 3, hives 1 (via 2) and 5 (via 6) lie two 300-unit hops away.
    auto battle = arena();
    battle->ai_retard = false;
    own(hive(*battle, "3"), 2);
    Squad& s = squadAt(*battle, "3", "l1", 20, 2);
    ASSERT_TRUE(contains(decideUntilDone(*battle, s), UnitDecision::decided));
    EXPECT_EQ(pathIds(s), (std::vector<std::string>{"2", "1"}));
    // On the road, tar is the next node of the path, not the hive at its end.
    EXPECT_EQ(s.tar.get(), battle->node("2"));

    // With hive 1 on side 2, only hive 5 is left at that distance. A second squad is needed
    // because the first is already moving.
    own(hive(*battle, "1"), 2);
    Squad& t = squadAt(*battle, "3", "h1", 20, 2);
    ASSERT_TRUE(contains(decideUntilDone(*battle, t), UnitDecision::decided));
    EXPECT_EQ(pathIds(t), (std::vector<std::string>{"6", "5"})) << "its own hives are no target";
}

TEST_F(UnitDecisionTest, ConditionsKeepThePlayerOneshotsAndEndedBattlesIdle)
{
    struct Case
    {
        const char* name;
        // Changes one condition in a setup that otherwise leads to a decision, so an idle squad
        // can be put down to that condition alone.
        std::function<void(screenGame&, Squad&)> setUp;
    };
    for (const Case& c : std::vector<Case>{
             {"the player's side", [](screenGame&, Squad&s) { s.gid = 1; }},
             {"online", [](screenGame&b, Squad&) { b.ai = false; }},
             {"editor", [](screenGame&b, Squad&) { b.editor = true; }},
             {"ended", [](screenGame&b, Squad&) { endGame(b, true); }},
             {"oneshot not ready", [](screenGame&, Squad&s) { s.oneshot = true; }},
             {"a node without roads", [](screenGame&b, Squad&s) { s.hive = b.nodePtr(*b.node("7")); }},
             {"standing on a magnet", [](screenGame&b, Squad&s) { s.hive = b.nodePtr(*b.node("4")); }},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh battle for each case keeps one case's change, such as an ended game, out of the
        // next.
        auto battle = arena();
        battle->ai_retard = false;
        own(hive(*battle, "3"), 2);
        Squad& s = squadAt(*battle, "3", "l1", 20, 2);
        c.setUp(*battle, s);
        const std::vector<UnitDecision> seen = decideUntilDone(*battle, s, 40);
        EXPECT_FALSE(contains(seen, UnitDecision::decided));
        EXPECT_EQ(s.act, "idle");
    }
}

TEST_F(UnitDecisionTest, AirborneAndRestrictedLightSquadsFly)
{
    auto battle = arena();
    battle->ai_retard = false;
    own(hive(*battle, "3"), 2);
    Squad& s = squadAt(*battle, "3", "l1", 20, 2);
    s.airborne = true;
    ASSERT_TRUE(contains(decideUntilDone(*battle, s), UnitDecision::decided));
    EXPECT_EQ(s.act, "takeoff") << "airborne squads fly even with a road";
    EXPECT_EQ(s.tar.get(), battle->node("1")) << "the nearest hive of another side in straight line";

    // A restricted list with an entry naming no node replays idle; a real one flies there.
    Squad& r = squadAt(*battle, "3", "l1", 20, 2);
    r.airborne = true;
    // Set so that the check after the takeoff can show that flying uses it up.
    r.ready = true;
    r.restricted = std::vector<std::string>{"99"};
    EXPECT_FALSE(contains(decideUntilDone(*battle, r, 30), UnitDecision::decided));
    r.restricted = std::vector<std::string>{"7"};
    std::string radio;
    // Keeps the last message only. The check looks at the face after the slash and leaves the
    // wording open.
    battle->hooks.commanderRadioIn = [&](const std::string& text, const std::string& face, double) {
        radio = text + "/" + face;
    };
    ASSERT_TRUE(contains(decideUntilDone(*battle, r), UnitDecision::decided));
    EXPECT_EQ(r.tar.get(), battle->node("7"));
    EXPECT_FALSE(r.ready);
    EXPECT_THAT(radio, testing::EndsWith("/l3"));
}

TEST_F(UnitDecisionTest, WithNoHiveByRoadLightSquadsFlyFromAirHivesOrWalkToOneAndHeavyOnesStay)
{
    auto battle = arena();
    battle->ai_retard = false;
    // Without this link, hive 8 could not be reached on foot and the walker below would have no
    // path to it.
    battle->addConnection(*battle->node("8"), *battle->node("1")); // the air hive joins the roads
    for (const char* id : {"1", "3", "5", "8"}) own(hive(*battle, id), 2);
    // Only hive 7, which no road reaches, is not side 2's.
    Squad& flyer = squadAt(*battle, "8", "l1", 20, 2);
    ASSERT_TRUE(contains(decideUntilDone(*battle, flyer), UnitDecision::decided));
    EXPECT_EQ(flyer.act, "takeoff");
    EXPECT_EQ(flyer.tar.get(), battle->node("7"));

    Squad& walker = squadAt(*battle, "3", "l1", 20, 2);
    ASSERT_TRUE(contains(decideUntilDone(*battle, walker), UnitDecision::decided));
    EXPECT_EQ(walker.act, "moving");
    EXPECT_EQ(pathIds(walker), (std::vector<std::string>{"2", "1", "8"})) << "to its own air hive";

    // Starts from the same hive as the walker, with the same road to hive 8 open, so only the
    // squad type accounts for its staying.
    Squad& heavy = squadAt(*battle, "3", "h1", 20, 2);
    EXPECT_FALSE(contains(decideUntilDone(*battle, heavy, 40), UnitDecision::decided));
    EXPECT_EQ(heavy.act, "idle");
}

TEST_F(UnitDecisionTest, AnAutoplayedBattleLetsTheComputerPlayThePlayersSide)
{
    // Set before the battle is made, because the two checks below read flags that nothing else in
    // the test sets.
    app.autoplay = true;
    auto battle = arena();
    EXPECT_TRUE(battle->game_players[1].ai);
    EXPECT_FALSE(battle->ai_retard);
    own(hive(*battle, "1"), 1);
    Squad& s = squadAt(*battle, "1", "l1", 20, 1);
    ASSERT_TRUE(contains(decideUntilDone(*battle, s), UnitDecision::decided));
    EXPECT_EQ(pathIds(s), (std::vector<std::string>{"2", "3"}));
}

} // namespace
} // namespace game
