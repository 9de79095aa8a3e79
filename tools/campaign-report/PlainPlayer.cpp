/*
 * Spends a profile's gold by a fixed rule: one upgrade point at most per call, then commander
 * levels until no purchase succeeds. It also picks a commander by id, where an unknown id changes
 * nothing.
 */
#include "PlainPlayer.h"

#include "game/screens/armory/ArmoryShop.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/shell/App.h"

#include <vector>

namespace report {

void chooseInHeadquarters(game::App& app, const std::string& commander)
{
    if (const game::Commander* row = game::findCommander(app.rules, commander))
        game::chooseCommander(app, row->id, row->itype);
}

void spendGold(game::App& app)
{
    const game::SpellSkill* cheapest = nullptr;
    for (const game::SpellSkill& upgrade : app.rules.spells_skills) {
        if (game::upgradePoints(app, upgrade) >= game::kUpgradePointsMax) continue;
        // The strict comparison keeps the earliest upgrade in the rules' order when prices tie.
        if (!cheapest || game::upgradePrice(game::upgradePoints(app, upgrade)) <
                             game::upgradePrice(game::upgradePoints(app, *cheapest)))
            cheapest = &upgrade;
    }
    if (cheapest) game::buyUpgradePoint(app, *cheapest);

    // The chosen light and heavy commanders come first, so they get first claim on the gold left.
    std::vector<std::string> order{app.login_obj.light};
    if (app.login_obj.heavy) order.push_back(*app.login_obj.heavy);
    for (const std::string& id : app.rules.commanders_arr)
        if (id != app.login_obj.light && id != app.login_obj.heavy) order.push_back(id);
    // Each pass buys at most one level per commander, and a pass without a purchase ends the loop.
    for (bool bought = true; bought;) {
        bought = false;
        for (const std::string& id : order)
            if (game::commanderLevel(app, id) > 0 &&
                game::buyLevelUp(app, id, game::commanderLevel(app, id), game::commanderXp(app, id)))
                bought = true;
    }
}

} // namespace report
