/*
 * Computes what the player's progress is worth: experience thresholds, mission rewards, commander
 * skills and spell values. Nearly all inputs are counters in the profile, addressed by names built
 * from commander, ability or spell ids, and combined with the tables in the rules. Mission rewards
 * first total the player's skills, then scale with the domain's AI level. Nothing here changes the
 * profile, so results always follow its current state.
 */
#include "game/shell/rules/Progression.h"

#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Scenes.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Every formula here is evaluated left to right exactly as written (the build forbids fused
// multiply-adds): toxic's loot 50 x 1.1 lands just above 55 and must round up to 56.

double aiLevelOf(const App& app, std::string_view domain_id)
{
    // An unknown domain counts as level 0, which leaves the reward formulas without a domain
    // bonus.
    const Domain* domain = findDomain(app.rules, domain_id);
    return domain ? domain->ai_level : 0;
}

double commanderLevel(const LoginObj& profile, const std::string& id)
{
    return static_cast<double>(login_obj_get_item_lvl(profile, "commander_" + id));
}

bool isChosen(const LoginObj& profile, const std::string& id)
{
    return profile.light == id || (profile.heavy && *profile.heavy == id);
}

// For the player, each skill is scaled by its own counter, such as "ability_l2_passive_loot"; for
// the AI, all of them share the one level. A factor of 0 or less adds no entry to the total.
void addSkillGroup(Skills& total, const App& app, bool is_ai, double level, const Commander& c,
                   const std::vector<Skill>& group, const char* kind)
{
    for (const Skill& s : group) {
        const double factor = is_ai ? level
                                    : static_cast<double>(login_obj_get_item_lvl(
                                          app.login_obj, "ability_" + c.id + "_" + kind + "_" + s.name));
        if (factor > 0) total[s.name] += s.value * factor;
    }
}

} // namespace

// The max terms steepen the curve past levels 10, 20, 30 and 50 and are 0 below them. Level 1
// needs 5 + 7 + 8 = 20, and level 12 needs 5 + 1008 + 96 + 100 = 1209.
double xp_get_max(double L)
{
    return 5 + 7 * L * L + 8 * L + 50 * std::max(L - 10, 0.0) + 100 * std::max(L - 20, 0.0) +
           200 * std::max(L - 30, 0.0) + 300 * std::max(L - 50, 0.0);
}

double get_mish_loot(const App& app, std::string_view domain_id, std::string_view)
{
    const double loot = skillOf(commanders_calc_skills(app, false), "loot");
    const double ai_level = aiLevelOf(app, domain_id);
    // Rounding up happens before the final times 10, so loot is a multiple of 10. Without a loot
    // skill, AI level 2 gives 50 x 1.1, rounded up to 56, and so 560.
    return std::ceil(50 * (1 + loot / 100) * (1 + ai_level / 20)) * 10;
}

double get_mish_exp(const App& app, std::string_view domain_id, std::string_view)
{
    const double exp = skillOf(commanders_calc_skills(app, false), "exp");
    const double ai_level = aiLevelOf(app, domain_id);
    // One point of exp adds 10 percent, where a point of loot adds 1. With exp 5 and AI level 3
    // the result is 10 x 1.5 x 2 = 30.
    return std::ceil(10 * (1 + exp / 10) * (1 + ai_level / 3));
}

int commanders_ready_to_levelup(const App& app)
{
    int count = 0;
    for (const std::string& id : app.rules.commanders_arr) {
        const double level = commanderLevel(app.login_obj, id);
        const double xp = static_cast<double>(login_obj_get_item_lvl(app.login_obj, "commander_xp_" + id));
        // One commander can count twice: at level 5 with 220 experience it is ready to level up,
        // and its unplayed first scene adds another.
        if (xp >= xp_get_max(level)) ++count;
        // Only a scene the player can open may ask for attention, else the badge never clears.
        if (level >= 5 && sceneWatchable(app, id, 1) &&
            login_obj_get_item_lvl(app.login_obj, "scene_" + id + "_1") == 0)
            ++count;
    }
    return count;
}

Skills commanders_calc_skills(const App& app, bool is_ai, double level)
{
    const LoginObj& p = app.login_obj;
    Skills total{{"loot", 0},
                 {"exp", 0},
                 {"dmg_light", 0},
                 {"dmg_heavy", 0},
                 {"extra_squad_size_light", 0},
                 {"extra_squad_size_heavy", 0}};
    if (!is_ai) {
        // Level 1 gives no bonus, and the max keeps a commander at level 0 from giving a negative
        // one. Level 4 gives 30 damage and 15 squad size.
        const double light = std::max(0.0, commanderLevel(p, p.light) - 1);
        total["dmg_light"] = light * 10;
        total["extra_squad_size_light"] = light * 5;
        if (p.heavy) {
            const double heavy = std::max(0.0, commanderLevel(p, *p.heavy) - 1);
            total["dmg_heavy"] = heavy * 10;
            total["extra_squad_size_heavy"] = heavy * 5;
        }
    } else {
        total["extra_squad_size_light"] = total["extra_squad_size_heavy"] = std::max(0.0, level - 1) * 5;
    }
    for (const std::string& id : app.rules.commanders_arr) {
        // Relies on each id in commanders_arr having an entry in commanders.
        const Commander& c = app.rules.commanders.at(id);
        // In both modes the player's profile decides which commanders take part. Those at level 0
        // are skipped, and active skills count only for the chosen light and heavy, passive ones
        // for all the others too.
        if (commanderLevel(p, id) <= 0) continue;
        if (isChosen(p, id)) addSkillGroup(total, app, is_ai, level, c, c.active, "active");
        addSkillGroup(total, app, is_ai, level, c, c.passive, "passive");
    }
    return total;
}

// Adds one commander's active and passive skills at a given factor to an existing total, without
// looking at the profile. An unknown id leaves the total unchanged.
void commanders_skills_add(const Rules& rules, Skills& skills, std::string_view commander_id, double factor)
{
    const Commander* c = findCommander(rules, commander_id);
    if (!c) return;
    for (const Skill& s : c->active) skills[s.name] += s.value * factor;
    for (const Skill& s : c->passive) skills[s.name] += s.value * factor;
}

double get_spell_attr(const App& app, std::string_view spell_id, std::string_view attribute)
{
    const Spell* spell = findSpell(app.rules, spell_id);
    if (!spell) return 0;
    const std::string id(spell_id), attr(attribute);
    // Three parts are summed: the base value, the counter for this spell and attribute, and the
    // points of each upgrade aimed at the spell. A base of 10, a counter of 2 and 3 points worth
    // 1.5 each give 16.5. An attribute without a base value starts from 0.
    double value = spellBaseValue(*spell, attribute).value_or(0);
    value += static_cast<double>(login_obj_get_item_lvl(app.login_obj, id + "_" + attr));
    for (const SpellSkill& upgrade : app.rules.spells_skills) {
        if (upgrade.tar != id) continue;
        const long long points = login_obj_get_item_lvl(app.login_obj, upgrade.tag + "_pts");
        if (points <= 0) continue;
        auto add = upgrade.add.find(attr);
        if (add != upgrade.add.end()) value += static_cast<double>(points) * add->second;
    }
    return value;
}

double skillOf(const Skills& skills, const std::string& name)
{
    auto it = skills.find(name);
    return it == skills.end() ? 0 : it->second;
}

} // namespace game
