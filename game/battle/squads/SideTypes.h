#pragma once

// The unit types a side's squads can take in a battle, and the sheets that draw them, so the
// loading queue can tint (and in a window decode) all of them before play.

#include <optional>
#include <string>
#include <vector>

namespace game {

struct App;
class screenGame;

// The type the side's hives produce: its record's light type, else its row of `game_prms`.
std::optional<std::string> lightTypeOf(const screenGame& battle, int side);
// The sheet that draws the type: its own, else a registered one of its class.
std::string bodySheet(const App& app, const std::string& type, const std::string& itype);
// The side's light and heavy types, its starting squads' types, what its hives produce, and every
// type those become by upgrades, in that order without repeats.
std::vector<std::string> sideUnitTypes(const screenGame& battle, int side);
// The sides the map document starts with: those of its squads, and the neutral side when it has
// hives. No other side can own a hive or a squad in the battle.
std::vector<int> sidesOnMap(const screenGame& battle);

} // namespace game
