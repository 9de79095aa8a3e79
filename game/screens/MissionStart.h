#pragma once

// What the world map and the domain screen share when a click pays for a battle.
//
//   if (!mayPay(app, *screen) || refusedForMissingMap(app, map) || refusedForHeavyCommander(app, map))
//       return;
//   if (login_remove_resource(app, "energy", kAttackEnergy)) storyThenBattle(app, map);

#include <string>

namespace game {

struct App;
class ScreenObj;

inline constexpr double kAttackEnergy = 10;

// A paying click goes on only while no switch is under way and the screen is not leaving, so
// no energy is paid for a switch that would be dropped.
bool mayPay(const App& app, const ScreenObj& screen, bool leaving = false);

// The mission's map cannot be opened (no file in either folder, or none that decodes): the
// battle would be refused after the payment, so the player is told, stays where they are and
// true is returned (nothing is paid).
bool refusedForMissingMap(App& app, const std::string& map_name);

// The mission's story needs the heavy commander and the player has none: the story could not
// play, so the player is told, the headquarters open and true is returned (nothing is paid).
bool refusedForHeavyCommander(App& app, const std::string& map_name);

// The mission's story, then its battle.
void storyThenBattle(App& app, const std::string& map_name);

} // namespace game
