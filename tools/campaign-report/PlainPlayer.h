#pragma once

// What a plain player does between two battles, through the game's own shop functions: takes a
// commander the last win granted as the chosen one of its kind (the headquarters' choice), buys
// the armory's cheapest upgrade point, then every commander level-up that the experience and the
// gold allow.

#include <string>

namespace game {
struct App;
}

namespace report {

// The commander becomes the chosen one of its kind ("light" or "heavy").
void chooseInHeadquarters(game::App& app, const std::string& commander);

// One point of the cheapest armory upgrade (the first in the armory's order among equal prices)
// when the gold covers it; then level-ups, the chosen commanders first, as long as any is
// ready and paid for.
void spendGold(game::App& app);

} // namespace report
