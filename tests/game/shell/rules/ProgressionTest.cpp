/*
 * Pins the numbers of the progression rules: experience per level, mission pay, commander skill
 * totals, spell attributes and the count of reasons to level up. Tests start from a fresh App with
 * the new player's profile, set counters by name and compare exact results. In the player's
 * totals, skill points count only for an enlisted commander, and points in active skills only when
 * that commander is also chosen. Mission pay builds on those totals, so its test asserts the total
 * before the pay.
 */
#include "game/shell/rules/Progression.h"

#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/support/TestFolder.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ProgressionTest, XpGetMaxForEveryWorkedLevel)
{
    // Levels 10/11, 20/21, 30/31 and 50/51 come in pairs, pinning the step past each round level:
    // 785 to 990, for example.
    const std::vector<std::pair<double, double>> cases = {{0, 5},     {1, 20},    {2, 49},     {5, 220},
                                                          {10, 785},  {11, 990},  {20, 3465},  {21, 3910},
                                                          {30, 8545}, {31, 9330}, {50, 26905}, {51, 28270}};
    for (const auto& [level, xp] : cases) EXPECT_EQ(xp_get_max(level), xp) << "level " << level;
}

struct MissionCase
{
    const char* domain;
    // The number in each name is the skill total in force: loot0 is the gold with a loot total of
    // 0, loot15 with 15, and likewise for exp.
    double loot0, loot15, exp0, exp15;
};

void PrintTo(const MissionCase& c, std::ostream* os)
{
    *os << c.domain;
}

class MissionRewardTest : public testing::TestWithParam<MissionCase>
{
};

// Loot 15 from three points of l1's passive loot (5 each); exp 15 from l1 chosen as the light
// commander with one point of its active exp (10) and one of its passive exp (5).
TEST_P(MissionRewardTest, PaysGoldAndExperienceByAiLevel)
{
    const MissionCase& c = GetParam();
    App app;
    EXPECT_EQ(get_mish_loot(app, c.domain, "map1"), c.loot0);
    EXPECT_EQ(get_mish_exp(app, c.domain, "map1"), c.exp0);

    login_obj_set_item_lvl(app.login_obj, "commander_l1", 1);
    login_obj_set_item_lvl(app.login_obj, "ability_l1_passive_loot", 3);
    // 3 points at 5 each; asserted first, so a wrong total is not mistaken for a wrong pay rule.
    ASSERT_EQ(skillOf(commanders_calc_skills(app, false), "loot"), 15);
    EXPECT_EQ(get_mish_loot(app, c.domain, "map1"), c.loot15);

    App expApp;
    expApp.login_obj.light = "l1";
    login_obj_set_item_lvl(expApp.login_obj, "commander_l1", 1);
    login_obj_set_item_lvl(expApp.login_obj, "ability_l1_active_exp", 1);
    login_obj_set_item_lvl(expApp.login_obj, "ability_l1_passive_exp", 1);
    ASSERT_EQ(skillOf(commanders_calc_skills(expApp, false), "exp"), 15);
    EXPECT_EQ(get_mish_exp(expApp, c.domain, "map1"), c.exp15);
}

// One column cannot be worked out from its neighbour: oriental's 750 * 1.15 is 862.5 but 870 is
// expected, and jungle's exp grows 2.5 times while desert's 24 becomes 59, not 60. An unknown
// domain, nowhere, pays the same as jungle.
INSTANTIATE_TEST_SUITE_P(
    Domains, MissionRewardTest,
    testing::Values(MissionCase{"jungle", 500, 580, 10, 25}, MissionCase{"toxic", 560, 640, 17, 42},
                    MissionCase{"desert", 600, 690, 24, 59}, MissionCase{"tech", 650, 750, 30, 75},
                    MissionCase{"sea", 700, 810, 37, 92}, MissionCase{"oriental", 750, 870, 44, 109},
                    MissionCase{"industrial", 800, 920, 50, 125}, MissionCase{"space", 850, 980, 57, 142},
                    MissionCase{"doom", 1000, 1150, 77, 192}, MissionCase{"alien", 1000, 1150, 77, 192},
                    MissionCase{"nowhere", 500, 580, 10, 25}),
    [](const auto& info) { return std::string(info.param.domain); });

// These six totals are present even at zero, while others such as starting_nano appear only once
// gained. Totals are compared as whole maps, so a missing zero or an extra key fails.
const Skills kBase = {{"loot", 0},
                      {"exp", 0},
                      {"dmg_light", 0},
                      {"dmg_heavy", 0},
                      {"extra_squad_size_light", 0},
                      {"extra_squad_size_heavy", 0}};

// Sets values over the six zeros and does not add to them; names outside the six become new keys.
Skills withBase(const Skills& changes)
{
    Skills s = kBase;
    for (const auto& [name, value] : changes) s[name] = value;
    return s;
}

TEST(ProgressionTest, PlayerSkillTotals)
{
    App app;
    EXPECT_EQ(commanders_calc_skills(app, false), kBase) << "a new profile has only the six zero totals";

    // Level 3 is two above the first: dmg_light is 2 * 10 = 20 and the squad size 2 * 5 = 10. Two
    // points of starting_nano at 5 each give 10.
    login_obj_set_item_lvl(app.login_obj, "commander_l2", 3);
    login_obj_set_item_lvl(app.login_obj, "ability_l2_passive_starting_nano", 2);
    EXPECT_EQ(commanders_calc_skills(app, false),
              withBase({{"dmg_light", 20}, {"extra_squad_size_light", 10}, {"starting_nano", 10}}));

    // An enlisted commander that is not chosen gives its passive skills only; a chosen heavy
    // commander gives its level-based totals and its active skills.
    login_obj_set_item_lvl(app.login_obj, "commander_l1", 1);
    // These four points must not count, since l1 is enlisted but not chosen: exp stays 0 in the
    // totals below.
    login_obj_set_item_lvl(app.login_obj, "ability_l1_active_exp", 4);
    login_obj_set_item_lvl(app.login_obj, "ability_l1_passive_loot", 1);
    app.login_obj.heavy = "h3";
    login_obj_set_item_lvl(app.login_obj, "commander_h3", 2);
    login_obj_set_item_lvl(app.login_obj, "ability_h3_active_loot", 1);
    // Points in a commander not enlisted count nothing.
    login_obj_set_item_lvl(app.login_obj, "ability_h1_passive_defense", 3);
    // loot 15 is 5 from l1's passive point and 10 from h3's active one. h3 at level 2 is one above
    // the first, hence 10 and 5 for the heavy totals.
    EXPECT_EQ(commanders_calc_skills(app, false), withBase({{"dmg_light", 20},
                                                            {"extra_squad_size_light", 10},
                                                            {"starting_nano", 10},
                                                            {"loot", 15},
                                                            {"dmg_heavy", 10},
                                                            {"extra_squad_size_heavy", 5}}));
}

TEST(ProgressionTest, AiSkillTotalsUseTheLevelAsFactor)
{
    App app;
    login_obj_set_item_lvl(app.login_obj, "commander_l2", 4);
    // Three points would give the player 15, but here the level passed in multiplies instead: 2 *
    // 5 = 10. The stored commander level 4 likewise leaves dmg_light at 0.
    login_obj_set_item_lvl(app.login_obj, "ability_l2_passive_starting_nano", 3);
    login_obj_set_item_lvl(app.login_obj, "commander_h1", 1);
    EXPECT_EQ(commanders_calc_skills(app, true, 0), kBase) << "level 0 gives the six zero totals";

    // l2 is chosen (active and passive at level 2); h1 is enlisted but not chosen (passive only).
    EXPECT_EQ(commanders_calc_skills(app, true, 2), withBase({{"extra_squad_size_light", 5},
                                                              {"extra_squad_size_heavy", 5},
                                                              {"nanoadd", 2},
                                                              {"dmg_crit_c", 2},
                                                              {"dmg_crit_v", 4},
                                                              {"starting_nano", 10},
                                                              {"barrier_max", 2},
                                                              {"defense", 20}}));
}

TEST(ProgressionTest, SkillsAddGivesActiveAndPassiveOfACommander)
{
    App app;
    Skills s = {{"exp", 1}};
    commanders_skills_add(app.rules, s, "l1", 2);
    // Adds to what is there: exp is 1 + 2 * (10 + 5) = 31 and loot 2 * 5 = 10. The unknown
    // commander that follows adds no key.
    EXPECT_EQ(s, (Skills{{"exp", 31}, {"squad_size", 10}, {"loot", 10}}));
    commanders_skills_add(app.rules, s, "nobody", 2);
    EXPECT_EQ(s.size(), 3u);
}

TEST(ProgressionTest, SpellAttributes)
{
    App app;
    login_obj_set_item_lvl(app.login_obj, "strike_power_pts", 2);
    login_obj_set_item_lvl(app.login_obj, "strike_cooldown_pts", 4);
    login_obj_set_item_lvl(app.login_obj, "freeze_range_pts", 1);
    login_obj_set_item_lvl(app.login_obj, "plate_charges", 3);
    login_obj_set_item_lvl(app.login_obj, "plate_chargesmax", 1);
    login_obj_set_item_lvl(app.login_obj, "plate_chargesmax_pts", 2);
    login_obj_set_item_lvl(app.login_obj, "descent_power_pts", 0);

    struct Case
    {
        const char* spell;
        const char* attribute;
        double value;
    };
    // plate's charges are the stored counter itself, and strike, with none stored, has 0. descent
    // keeps a power of 10 with its points stored as 0, and superarmor has a range of 100 with
    // nothing set.
    const std::vector<Case> cases = {
        {"strike", "power", 40},      {"strike", "targets", 1}, {"freeze", "range", 125},
        {"freeze", "targets", 2},     {"plate", "charges", 3},  {"strike", "charges", 0},
        {"plate", "chargesmax", 4},   {"descent", "power", 10}, {"meteor", "power", 0},
        {"superarmor", "range", 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(get_spell_attr(app, c.spell, c.attribute), c.value) << c.spell << " " << c.attribute;
}

TEST(ProgressionTest, ReadyToLevelUpCountsExperienceAndUnseenScenes)
{
    App app;
    // The resources and the adult option are both needed for an unseen scene to count, as the next
    // test shows.
    app.resourcesDir = OD_RESOURCES;
    app.options.options_adult = true;
    EXPECT_EQ(commanders_ready_to_levelup(app), 0) << "l2 has 0 of 20 experience";
    // 20 is exactly xp_get_max(1), so reaching the maximum is enough; it need not be passed.
    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 20);
    EXPECT_EQ(commanders_ready_to_levelup(app), 1);

    login_obj_set_item_lvl(app.login_obj, "commander_h2", 5);
    EXPECT_EQ(commanders_ready_to_levelup(app), 2) << "level 5 with scene 1 unseen counts without experience";
    // 220 is the maximum for level 5, so h2 now counts twice, for its experience and its scene,
    // beside l2: the result counts reasons, not commanders.
    login_obj_set_item_lvl(app.login_obj, "commander_xp_h2", 220);
    EXPECT_EQ(commanders_ready_to_levelup(app), 3) << "both reasons count";
    login_obj_add_item_lvl(app.login_obj, "scene_h2_1");
    EXPECT_EQ(commanders_ready_to_levelup(app), 2);
}

TEST(ProgressionTest, AnUnseenSceneCountsOnlyWhenItCanBeWatched)
{
    test::TestFolder empty{"resources"};
    struct Case
    {
        const char* name;
        bool adult;
        std::filesystem::path resources;
        int count;
    };
    const Case cases[] = {
        {"the default build: no scene can be opened", false, OD_RESOURCES, 0},
        {"the adult option with the shipped thumbnails", true, OD_RESOURCES, 1},
        {"the adult option, but no thumbnail ships", true, empty.path(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        app.options.options_adult = c.adult;
        app.resourcesDir = c.resources;
        // Level 5 without experience leaves the unseen scene as h2's one reason, and the new
        // player's l2 adds none, so the count turns on the scene alone.
        login_obj_set_item_lvl(app.login_obj, "commander_h2", 5);
        EXPECT_EQ(commanders_ready_to_levelup(app), c.count);
    }
}

} // namespace
} // namespace game
