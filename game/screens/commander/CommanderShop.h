#pragma once

// What the commander card sells and shows: ability points and level-ups for gold, the unit
// statistics of a commander at a level, and who may be looked at. Purchases pay and save the
// profile at once.

#include "game/shell/rules/Rules.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct App;

// Gold for the next point of an ability that holds `points`.
double abilityPrice(long long points);
// Gold for the level-up of a commander at `level`.
double levelUpPrice(double level);

double commanderLevel(const App& app, const std::string& id);
double commanderXp(const App& app, const std::string& id);
// "ability_<id>_<kind>_<skill>", kind "active" or "passive".
std::string abilityCounter(const std::string& id, const std::string& kind, const std::string& skill);
// Owned (level above 0), or shown anyway with the cheats option.
bool commanderAvailable(const App& app, const std::string& id);
// Enough experience for the next level.
bool readyToLevelUp(const App& app, const std::string& id);
// The domain whose leader the commander is, if any.
std::optional<std::string> domainLedBy(const App& app, const std::string& id);

// The commander becomes the chosen one of its kind ("light" or "heavy"); saved at once.
void chooseCommander(App& app, const std::string& id, const std::string& kind);

// One point for its price while the points are below `level`; false (nothing paid) otherwise
// or without the gold.
bool buyAbilityPoint(App& app, const std::string& id, const std::string& kind, const std::string& skill,
                     double level);
// The level-up of a commander read at (level, xp): pays 1000 + 100 x level gold, grants energy of
// half the cap, raises the level and sets the experience to the old threshold (the surplus is
// dropped). False (nothing paid) below the threshold or without the gold.
bool buyLevelUp(App& app, const std::string& id, double level, double xp);

struct StatLine
{
    std::string stat;  // "dmg", "armor", "speed", "size"
    std::string value; // as shown after "<stat text>: "
};
// The card's four lines for the unit row at the level.
std::vector<StatLine> statLines(const UnitStats& unit, double level);

} // namespace game
