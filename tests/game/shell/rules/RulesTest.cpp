/*
 * Checks the tables a default-constructed Rules holds: which units each side fields, unit stats
 * and offsets, domains, spells, commanders and shop items. Besides fixed values, the tests follow
 * references between tables: an id named in one is looked up in another through the find
 * functions, so a misspelt or removed entry fails here. Each test builds its own Rules, so the one
 * that changes a domain's maps can't affect the others.
 */
#include "game/shell/rules/Rules.h"

#include <gtest/gtest.h>
#include <set>

namespace game {
namespace {

using Army = std::map<std::string, std::string>;

TEST(RulesTest, GamePrmsTakesTheLastTypeOfEachSideAndClass)
{
    const Rules rules;
    // The whole map is compared, so an extra side or class fails as well as a wrong type. Sides
    // need not have every class: 7 and 8 have only a light type, and only 5 has an epic one.
    const std::map<int, Army> expected = {
        {1, {{"light", "l1"}, {"heavy", "h1"}}},
        {2, {{"light", "l2"}, {"heavy", "h2"}}},
        {3, {{"light", "l3"}, {"heavy", "h3"}}},
        {4, {{"light", "l4"}, {"heavy", "h4"}}},
        {5, {{"light", "l5"}, {"heavy", "h5"}, {"epic", "boss1"}}},
        {6, {{"light", "f1"}, {"heavy", "cyclope150"}}},
        {7, {{"light", "f2"}}},
        {8, {{"light", "f5"}}},
        {9, {{"light", "s100"}, {"heavy", "s150"}}},
    };
    EXPECT_EQ(rules.game_prms, expected);
}

TEST(RulesTest, EveryUnitTypeHasStatsAndAnOffset)
{
    const Rules rules;
    ASSERT_EQ(rules.unit_types.size(), 25u);
    // A set drops duplicates, so a size of 25 again means that no type is listed twice.
    EXPECT_EQ(std::set<std::string>(rules.unit_types.begin(), rules.unit_types.end()).size(), 25u);
    for (const std::string& type : rules.unit_types) {
        const UnitStats* s = findUnitStats(rules, type);
        ASSERT_NE(s, nullptr) << type;
        EXPECT_EQ(s->max, 60) << type;
        EXPECT_TRUE(rules.unit_offsets.count(type)) << type;
        if (s->upgrade) {
            EXPECT_NE(findUnitStats(rules, *s->upgrade), nullptr) << type << " upgrades to nothing";
        }
    }
    EXPECT_EQ(rules.unit_stats.size(), 25u);
    // Each of the 25 distinct types was found in this table by the loop, so an equal size leaves
    // no room for an offset whose type isn't in unit_types.
    EXPECT_EQ(rules.unit_offsets.size(), 25u);
    EXPECT_EQ(rules.unit_stats.at("l4").upgrade, "h4");
    EXPECT_EQ(rules.unit_stats.at("h6").gid, 6);
    EXPECT_FALSE(rules.unit_stats.at("cyclope140").coloring);
    EXPECT_EQ(rules.unit_stats.at("cyclope140").eyelaser, -68);
    EXPECT_TRUE(rules.unit_stats.at("boss1").nohp);
    EXPECT_EQ(rules.unit_offsets.at("boss_spider").x, 36);
    EXPECT_EQ(rules.unit_offsets.at("boss_spider").y, -94);
}

TEST(RulesTest, DomainsNameCommandersParentsAndSidesThatExist)
{
    const Rules rules;
    ASSERT_EQ(rules.domains.size(), 10u);
    // Counts the domains without a parent. Exactly one may lack it, and the other nine must name a
    // domain that exists.
    int roots = 0;
    for (const auto& [id, d] : rules.domains) {
        EXPECT_EQ(d.id, id);
        for (const auto& c : {d.leader, d.sister})
            if (c) {
                EXPECT_NE(findCommander(rules, *c), nullptr) << id;
            }
        EXPECT_EQ(findUnitStats(rules, d.light)->itype, "light") << id;
        EXPECT_EQ(findUnitStats(rules, d.heavy)->itype, "heavy") << id;
        if (d.parent)
            EXPECT_NE(findDomain(rules, *d.parent), nullptr) << id;
        else
            ++roots;
        if (d.cid) {
            EXPECT_TRUE(*d.cid >= 0 && *d.cid <= 9) << id;
        }
    }
    EXPECT_EQ(roots, 1) << "only jungle is open from the start";
    EXPECT_EQ(rules.domains.at("oriental").maps, (std::vector<int>{17, 16, 27, 19}));
    EXPECT_FALSE(rules.domains.at("doom").leader);
    EXPECT_EQ(rules.domains.at("alien").flag, "l5");
}

TEST(RulesTest, AppendDomainMapKeepsEachNumberOnce)
{
    Rules rules;
    Domain& jungle = rules.domains.at("jungle");
    // A number already in the list is not added again: 4 is passed twice and appears once, and 11
    // stands first although it is passed third.
    for (int n : {1, 4, 11, 2, 4}) appendDomainMap(jungle, n);
    EXPECT_EQ(jungle.maps, (std::vector<int>{11, 1, 4, 2}));
}

TEST(RulesTest, SidesSpellsAndCommanders)
{
    const Rules rules;
    EXPECT_EQ(rules.gid_stats[1].colour.c2, 0.5);
    EXPECT_EQ(rules.gid_stats[1].colour.c3, 1);
    EXPECT_FALSE(rules.gid_stats[0].flag);
    EXPECT_EQ(rules.gid_stats[9].saturation, 1.5);

    ASSERT_EQ(rules.spells_list.size(), 5u);
    for (const Spell& s : rules.spells_list) {
        // Compares addresses, so the lookup must return the element of the list itself and not a
        // copy. Two spells with the same utype would fail too, as one lookup can't return both.
        EXPECT_EQ(findSpell(rules, s.utype), &s);
        EXPECT_EQ(s.targets, s.utype == "freeze" ? 2 : 1) << s.utype;
    }
    EXPECT_EQ(findSpell(rules, "meteor"), nullptr);
    ASSERT_EQ(rules.spells_skills.size(), 20u);
    // Skills stand in groups of four in the order of spells_list: skills 0 to 3 belong to spell 0,
    // 4 to 7 to spell 1, and 16 to 19 to spell 4.
    for (std::size_t i = 0; i < rules.spells_skills.size(); ++i)
        EXPECT_EQ(rules.spells_skills[i].tar, rules.spells_list[i / 4].utype) << rules.spells_skills[i].tag;

    ASSERT_EQ(rules.commanders_arr.size(), 8u);
    for (const std::string& id : rules.commanders_arr) {
        const Commander* c = findCommander(rules, id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->itype, id[0] == 'l' ? "light" : "heavy");
        EXPECT_EQ(c->active.size(), 2u);
        EXPECT_EQ(c->passive.size(), 2u);
    }
    EXPECT_EQ(rules.easing_arr.size(), 12u);
    EXPECT_EQ(rules.easing_arr.front(), "inExpo");
    EXPECT_EQ(rules.easing_arr.back(), "outInBack");
    EXPECT_EQ(rules.showDiamondsitems.at(4).cost.at("real"), 49.99);
    EXPECT_EQ(rules.shopGoldItems.at(4).loot.at("gold"), 50000);
}

} // namespace
} // namespace game
