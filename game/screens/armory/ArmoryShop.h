#pragma once

// What the armory sells and how it words it: upgrade points for gold, charge refills for
// energy, and the hints built from the language texts with the spells' current values.
// Purchases pay and save the profile at once.

#include "game/shell/rules/Rules.h"

#include <cstddef>
#include <string>

namespace game {

struct App;

inline constexpr long long kUpgradePointsMax = 4;
inline constexpr double kRefillPrice = 20; // energy

// The column pitch: 160 units times scaleGraphics, lowered by 10 (times scaleGraphics) while the
// columns would be wider than the screen.
double columnPitch(double screenWidth, double sg, std::size_t spells);
// Gold for the next point of an upgrade that holds `points`.
double upgradePrice(long long points);
long long upgradePoints(const App& app, const SpellSkill& upgrade);

// "<spell>_hint" with "#P", "#T" and "#R" replaced by the current power, targets and range.
std::string spellHint(const App& app, const std::string& spell);
// "weapon_upgrade_hint" naming the spell and what a point adds, then the next point's price.
std::string upgradeHint(const App& app, const SpellSkill& upgrade);

// One point for its price in gold; false (nothing paid) at the maximum or without the gold.
bool buyUpgradePoint(App& app, const SpellSkill& upgrade);
// Fills every missing charge for one payment of energy; false when the bar is full or the
// energy is short (nothing paid).
bool refillCharges(App& app, const std::string& spell);

} // namespace game
