/*
 * Answers, from the map, the rules, the side records and the profile, which unit types a side can
 * field, which sheet draws a type and which sides the map holds. sideUnitTypes gathers a side's
 * starting types, with lightTypeOf for the light one, and then follows their upgrades. Nothing
 * here changes the battle or keeps state, so the calls need no order, but an answer reflects the
 * records as they stand at that moment.
 */
#include "game/battle/squads/SideTypes.h"

#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <algorithm>

namespace game {

// The side's own record comes first, then the "light" entry of `game_prms`. With neither the
// result is empty, and addUnit then draws a random type for a descent.
std::optional<std::string> lightTypeOf(const screenGame& battle, int side)
{
    if (!isBattleSide(side)) return std::nullopt;
    const GamePlayer& record = battle.game_players[static_cast<std::size_t>(side)];
    if (record.light) return record.light;
    const auto& prms = battle.app().rules.game_prms;
    auto row = prms.find(side);
    if (row == prms.end()) return std::nullopt;
    auto light = row->second.find("light");
    if (light == row->second.end()) return std::nullopt;
    return light->second;
}

std::string bodySheet(const App& app, const std::string& type, const std::string& itype)
{
    const auto& links = app.game_art.links;
    if (links.count(type)) return type;
    // Tested before the class, so a heavy "cyclope" type without a sheet of its own still gets
    // "cyclope100" and not "h1".
    if (type.rfind("cyclope", 0) == 0) return "cyclope100";
    if (itype == "heavy") return "h1";
    if (itype == "epic") return "boss1";
    return "l1";
}

std::vector<std::string> sideUnitTypes(const screenGame& battle, int side)
{
    if (!isBattleSide(side)) return {};
    const App& app = battle.app();
    const GamePlayer& record = battle.game_players[static_cast<std::size_t>(side)];
    std::vector<std::string> types;
    // Refusing types without a row lets the loop below dereference its lookup unchecked; refusing
    // repeats makes that loop end even if upgrades lead in a circle.
    const auto add = [&](const std::optional<std::string>& type) {
        if (type && findUnitStats(app.rules, *type) &&
            std::find(types.begin(), types.end(), *type) == types.end())
            types.push_back(*type);
    };
    add(record.light);
    add(record.heavy);
    for (const MapUnit& unit : battle.doc.units)
        if (unit.gid == side) add(record.light.value_or(unit.utype)); // the side's light type replaces it
    add(lightTypeOf(battle, side));
    // Upgrades, as Squad::upgradeType picks them: the player's light squads become the profile's
    // heavy commander when there is one (not online), other squads their row's upgrade.
    const std::optional<std::string> commander = battle.multiplayer ? std::nullopt : app.login_obj.heavy;
    // The list grows while it is walked, so chains are followed to their end: if a upgrades to b
    // and b to c, starting with a yields all three. An index is used because push_back may move
    // the elements.
    for (std::size_t i = 0; i < types.size(); ++i) {
        const UnitStats& row = *findUnitStats(app.rules, types[i]);
        add(side == battle.player_gid && row.itype == "light" && commander ? commander : row.upgrade);
    }
    return types;
}

std::vector<int> sidesOnMap(const screenGame& battle)
{
    std::vector<int> sides;
    const auto add = [&](int side) {
        if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
    };
    // One hive on the map is enough to list side 0, even when no unit belongs to it.
    if (std::any_of(battle.doc.nodes.begin(), battle.doc.nodes.end(),
                    [](const MapNodeRecord& n) { return n.utype == "hive"; }))
        add(0);
    for (const MapUnit& unit : battle.doc.units) add(unit.gid);
    std::sort(sides.begin(), sides.end());
    return sides;
}

} // namespace game
