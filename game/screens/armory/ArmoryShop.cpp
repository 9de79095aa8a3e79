/*
 * Prices and carries out the armory's purchases and builds the hints that describe them. Points
 * and charges are item levels in app.login_obj, under the upgrade's tag plus "_pts" and the
 * spell's name plus "_charges". Both purchases first check that there is something left to buy,
 * then hand payAndSave the price and the change to make.
 */
#include "game/screens/armory/ArmoryShop.h"

#include "game/lib/NumberText.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Progression.h"

#include <algorithm>
#include <cmath>

namespace game {

double columnPitch(double screenWidth, double sg, std::size_t spells)
{
    // With sg 1, a width of 1000 and 8 spells, 160 falls to 120, since 130 * 8 = 1040 is still too
    // wide. The floor of 10 * sg ends the loop for very narrow screens, even if the columns do not
    // fit.
    double pitch = 160 * sg;
    while (pitch > 10 * sg && pitch * static_cast<double>(spells) > screenWidth) pitch -= 10 * sg;
    return pitch;
}

double upgradePrice(long long points)
{
    const double p = static_cast<double>(points);
    // 0, 1, 2 and 3 points give 500, 1000, 2500 and 5000.
    return 500 + p * p * 500;
}

long long upgradePoints(const App& app, const SpellSkill& upgrade)
{
    return login_obj_get_item_lvl(app.login_obj, upgrade.tag + "_pts");
}

std::string spellHint(const App& app, const std::string& spell)
{
    std::string text = get_txt(app.language, spell + "_hint");
    for (const auto& [mark, attribute] : {std::pair{"#P", "power"}, {"#T", "targets"}, {"#R", "range"}})
        text = replaceAll(text, mark, formatNumber(get_spell_attr(app, spell, attribute)));
    return text;
}

std::string upgradeHint(const App& app, const SpellSkill& upgrade)
{
    const std::string name =
        replaceAll(get_txt(app.language, "weapon_upgrade_hint"), "NAME", get_txt(app.language, upgrade.tar));
    std::string prms;
    for (const auto& [attribute, amount] : upgrade.add) {
        // A cooldown point makes the wait shorter: "+10%" would read as a longer one.
        const bool cooldown = attribute == "cooldown";
        std::string prm =
            get_txt(app.language, cooldown ? "weapon_upgrade_prm_shorter" : "weapon_upgrade_prm");
        prm = replaceAll(prm, "ATTR", get_txt(app.language, attribute));
        prm = replaceAll(prm, "POINTS", formatNumber(amount) + (cooldown ? "%" : ""));
        prms += (prms.empty() ? "" : ", ") + prm;
    }
    return replaceAll(name, "PRMS", prms) + ", " + formatNumber(upgradePrice(upgradePoints(app, upgrade))) +
           " " + get_txt(app.language, "gold");
}

bool buyUpgradePoint(App& app, const SpellSkill& upgrade)
{
    const long long points = upgradePoints(app, upgrade);
    if (points >= kUpgradePointsMax) return false;
    return payAndSave(app, "gold", upgradePrice(points),
                      [&] { login_obj_add_item_lvl(app.login_obj, upgrade.tag + "_pts"); });
}

bool refillCharges(App& app, const std::string& spell)
{
    const auto full = [&] {
        return get_spell_attr(app, spell, "charges") >= get_spell_attr(app, spell, "chargesmax");
    };
    if (full()) return false;
    // The counter is set to what fills the gap at once: a stored count far below zero must not
    // be walked up one charge at a time.
    return payAndSave(app, "energy", kRefillPrice, [&] {
        const std::string counter = spell + "_charges";
        // With the counter at zero, the attribute shows what the spell has without it, and the gap
        // is what the counter must supply: 2 of 5 charges give a counter of 3. A fractional gap is
        // rounded up, and the cap of 9e18 keeps the cast within long long.
        login_obj_set_item_lvl(app.login_obj, counter, 0);
        const double gap = get_spell_attr(app, spell, "chargesmax") - get_spell_attr(app, spell, "charges");
        login_obj_set_item_lvl(app.login_obj, counter,
                               static_cast<long long>(std::min(std::ceil(gap), 9e18)));
    });
}

} // namespace game
