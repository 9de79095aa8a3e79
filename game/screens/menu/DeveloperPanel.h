#pragma once

// The developer panel of the menu (only with the cheats option): shortcuts to the headquarters,
// barrack and armory, the profile reset, free loot, a rush battle, and the debug and cheats
// switches, in a column at the right whose rows line up with the list top.

namespace game {

struct App;
class ScreenMenu;

void addDeveloperPanel(App& app, ScreenMenu& screen);

} // namespace game
