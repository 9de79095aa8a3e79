// The way out of an ended battle: which of the three rules applies, and that the pages lead to the
// screen it names.

#include "game/battle/end/EndLeave.h"

#include "EndFixture.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"

namespace game {
namespace {

// One row of the rule table: the state of the profile and the domain before the call, then the
// decision expected from it.
struct RuleCase
{
    const char* name;
    std::optional<std::string> domain;
    std::vector<int> extraMaps; // appended to the domain's maps, as the map scan does
    // Map numbers recorded as won, each with one star, before the rule is asked.
    std::vector<int> won;
    std::vector<std::string> owned; // commanders besides l2
    LeaveRule rule;
    // Empty unless the rule is newCommander.
    const char* leader;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveRuleTest : public EndFixture, public testing::WithParamInterface<RuleCase>
{
};

TEST_P(LeaveRuleTest, PicksTheWayOut)
{
    const RuleCase& c = GetParam();
    // An unknown domain has no entry to extend, so it reaches leaveRule just as named. The maps
    // are added to the rules of this test's own app, which is built anew for each case.
    if (c.domain)
        if (auto it = app.rules.domains.find(*c.domain); it != app.rules.domains.end())
            for (int n : c.extraMaps) it->second.maps.push_back(n);
    for (int n : c.won) wonBefore({n});
    for (const std::string& id : c.owned) login_obj_set_item_lvl(app.login_obj, "commander_" + id, 1);

    // Asked directly, without a battle, so the answer rests on the domain's map list, the won maps
    // and the owned commanders. For toxic, map 30 makes five maps: four won give the leader, three
    // do not. The two maps of jungle must both be won.
    const LeaveDecision d = leaveRule(app, c.domain);
    EXPECT_EQ(d.rule, c.rule);
    EXPECT_EQ(d.leader, c.leader);
}

// jungle: maps 11, 1, leader h1. toxic: maps 6, 14, 22, 5, leader l3. doom: no maps built in, no leader.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaveRuleTest,
    testing::Values(
        RuleCase{"HalfAJungle", "jungle", {}, {11}, {}, LeaveRule::domainScreen, ""},
        RuleCase{"AllOfJungleWinsItsLeader", "jungle", {}, {11, 1}, {}, LeaveRule::newCommander, "h1"},
        RuleCase{"AnOwnedLeaderIsNotWonAgain", "jungle", {}, {11, 1}, {"h1"}, LeaveRule::domainScreen, ""},
        RuleCase{"FourOfFiveWinTheLeader", "toxic", {30}, {6, 14, 22, 5}, {}, LeaveRule::newCommander, "l3"},
        RuleCase{"ThreeOfFiveDoNot", "toxic", {30}, {6, 14, 22}, {}, LeaveRule::domainScreen, ""},
        RuleCase{"ALeaderlessDomainConquered", "doom", {40}, {40}, {}, LeaveRule::conqueredStory, ""},
        RuleCase{"ALeaderlessDomainNotYet", "doom", {40, 41}, {40}, {}, LeaveRule::domainScreen, ""},
        RuleCase{"NoDomain", std::nullopt, {}, {}, {}, LeaveRule::domainScreen, ""},
        RuleCase{"AnUnknownDomain", "nowhere", {}, {}, {}, LeaveRule::domainScreen, ""}),
    [](const auto& info) { return std::string(info.param.name); });

using LeaveBattleTest = EndFixture;

TEST_F(LeaveBattleTest, TheFourthWinOfALeadersDomainGrantsItOnceThenItsStoryAndTheHeadquarters)
{
    app.rules.domains["toxic"].maps.push_back(30); // five maps: four wins are enough
    // Three earlier wins; the battle on map5 supplies the fourth, so the grant depends on this win
    // being recorded before the way out is chosen.
    wonBefore({6, 14, 22});
    play("map5", "toxic");
    endGame(*battle, true);
    tapToTheWayOut();
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_l3"), 1) << "owned at once";
    tap(); // a further leave step while the curtain fades in
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_l3"), 1) << "granted once";

    // A second app that reads the same documents folder sees only what was written to disk, so it
    // proves the grant was saved and not just held in memory.
    App stored;
    stored.documentsDir = app.documentsDir;
    loadData(stored);
    EXPECT_EQ(login_obj_get_item_lvl(stored.login_obj, "commander_l3"), 1) << "saved with the grant";

    runCurtain();
    ASSERT_EQ(switches.size(), 1u) << "the switch under way ignored the second step";
    EXPECT_EQ(switches[0].module, "src.screenStory");
    EXPECT_EQ(switches[0].params.commander, "l3");
    // The story carries its own follow-up. The test stops here if there is none, since the next
    // line calls it in place of the story screen.
    ASSERT_TRUE(switches[0].params.act);
    switches[0].params.act(); // the story ends
    runCurtain();
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1].module, "src.screenHQ");
    EXPECT_EQ(switches[1].params.commander, "l3") << "the new commander highlighted";
}

TEST_F(LeaveBattleTest, ALossInAConqueredLeaderlessDomainPlaysItsConquestThenTheWorldMap)
{
    app.rules.domains["doom"].maps = {40};
    // The domain's single map was won earlier, so the domain counts as conquered even though the
    // battle below is lost.
    wonBefore({40}, 2);
    play("map40", "doom");
    endGame(*battle, false);
    tapToTheWayOut();
    runCurtain();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].module, "src.screenStory");
    EXPECT_EQ(switches[0].params.story_id, "doom_conquered");
    ASSERT_TRUE(switches[0].params.act);
    switches[0].params.act();
    runCurtain();
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1].module, "src.screenMap");
}

TEST_F(LeaveBattleTest, AMapWithoutADomainPaysAsLevelZeroAndLeadsToTheCurrentDomain)
{
    play("map90", std::nullopt);
    endGame(*battle, true);
    // Checked before any tap: the pay is booked when the battle ends, not when the pages show it.
    // The profile starts with 5000 gold.
    EXPECT_EQ(app.login_obj.gold, 5000 + 500) << "mission gold at AI level 0";
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_l2"), 10) << "experience at AI level 0";
    tapToTheWayOut();
    runCurtain();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].module, "src.screenDomain");
    EXPECT_FALSE(switches[0].params.domain) << "the profile's current domain";
}

} // namespace
} // namespace game
