#pragma once

// The shops and the energy trade, modal windows in the main group above the screen; one of
// them is open at a time (see openModalWindow). Their buttons go into the screen's list.
//
//   showShop(app, screen->buttons, app.rules.shopGoldItems, "gold", "diamonds");  // toggles
//   showDiamondsForEnergy(app, screen->buttons);
//
// A purchase pays and grants through the profile's resource operations and is saved at once.
// Price kind "real" is money: no purchase is offered, a message says so.

#include "game/shell/gui/GuiButton.h"
#include "game/shell/rules/Rules.h"

#include <string>
#include <vector>

namespace game {

struct App;

// Opens the kind's shop; the same kind's open shop closes instead, any other open window is
// replaced.
void showShop(App& app, ButtonList& buttons, const std::vector<LootBox>& items, const std::string& kind,
              const std::string& priceKind);

// Two diamonds for full energy; does nothing while a shop or energy window is open.
void showDiamondsForEnergy(App& app, ButtonList& buttons);

} // namespace game
