/*
 * Reads commander progress from named counters in the profile and sells increases of it for gold.
 * Level, experience and ability points share one counter store and differ only in their key, so
 * the key builders must stay stable for saved profiles to be found again. Both purchases test
 * their limit first and then hand the change to payAndSave as a callback, whose result they
 * return. The stat lines are plain arithmetic and touch no profile.
 */
#include "game/screens/commander/CommanderShop.h"

#include "game/lib/NumberText.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"

#include <cmath>

namespace game {

double abilityPrice(long long points)
{
    // The first point costs 100, the fifth (4 already held) 300.
    return 100 + 50 * static_cast<double>(points);
}

double levelUpPrice(double level)
{
    return 1000 + 100 * level;
}

double commanderLevel(const App& app, const std::string& id)
{
    return static_cast<double>(login_obj_get_item_lvl(app.login_obj, "commander_" + id));
}

double commanderXp(const App& app, const std::string& id)
{
    return static_cast<double>(login_obj_get_item_lvl(app.login_obj, "commander_xp_" + id));
}

std::string abilityCounter(const std::string& id, const std::string& kind, const std::string& skill)
{
    return "ability_" + id + "_" + kind + "_" + skill;
}

bool commanderAvailable(const App& app, const std::string& id)
{
    return commanderLevel(app, id) > 0 || app.options.options_cheats;
}

bool readyToLevelUp(const App& app, const std::string& id)
{
    // Reaching the threshold exactly is enough, the same test that buyLevelUp applies.
    return commanderXp(app, id) >= xp_get_max(commanderLevel(app, id));
}

std::optional<std::string> domainLedBy(const App& app, const std::string& id)
{
    // The first match in the container's order wins if several domains name the same leader;
    // domains without one are skipped before the dereference.
    for (const auto& [domain, row] : app.rules.domains)
        if (row.leader && *row.leader == id) return domain;
    return std::nullopt;
}

void chooseCommander(App& app, const std::string& id, const std::string& kind)
{
    // Any kind other than "heavy" lands in the light slot, so a misspelt kind replaces the light
    // commander.
    if (kind == "heavy")
        app.login_obj.heavy = id;
    else
        app.login_obj.light = id;
    saveData(app);
}

bool buyAbilityPoint(App& app, const std::string& id, const std::string& kind, const std::string& skill,
                     double level)
{
    const std::string counter = abilityCounter(id, kind, skill);
    // Read afresh instead of taken from the caller, so limit and price follow the stored count
    // even if a cell on screen lags behind.
    const long long points = login_obj_get_item_lvl(app.login_obj, counter);
    if (!(static_cast<double>(points) < level)) return false;
    return payAndSave(app, "gold", abilityPrice(points),
                      [&] { login_obj_add_item_lvl(app.login_obj, counter); });
}

bool buyLevelUp(App& app, const std::string& id, double level, double xp)
{
    // Taken before the level rises, because the callback below stores this old threshold as the
    // new experience.
    const double threshold = xp_get_max(level);
    if (xp < threshold) return false;
    return payAndSave(app, "gold", levelUpPrice(level), [&] {
        login_add_resource(app, "energy", app.login_obj.energymax / 2);
        login_obj_add_item_lvl(app.login_obj, "commander_" + id);
        login_obj_set_item_lvl(app.login_obj, "commander_xp_" + id, static_cast<long long>(threshold));
    });
}

std::vector<StatLine> statLines(const UnitStats& unit, double level)
{
    // Each level above the first adds a tenth of the base: dmg 1 at level 6 gives 100 * 1.5, shown
    // as "150%".
    const double dmg = std::floor((unit.dmg * 100) * (1 + (level - 1) / 10));
    // Armor has diminishing returns: 100 gives a 50% reduction, 300 gives 75%.
    const double reduction = std::floor(100 - 100 * (100 / (100 + unit.armor)));
    return {{"dmg", formatNumber(dmg) + "%"},
            {"armor", formatNumber(unit.armor) + " (" + formatNumber(reduction) + "%)"},
            {"speed", formatNumber(unit.speed * 100)},
            {"size", formatNumber(unit.max + (level - 1) * 5)}};
}

} // namespace game
