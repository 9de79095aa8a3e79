#pragma once

// The entries of the menu's two lists and what they do.

#include "game/screens/menu/screenMenu.h"

#include <memory>
#include <vector>

namespace game {

struct App;

// campaign, multiplayer (cheats only), options, editor.
std::vector<MenuEntry> mainListEntries(App& app, const std::weak_ptr<ScreenMenu>& screen);
// music, sounds, GUI size + and -, the community link (when one is set), back.
std::vector<MenuEntry> optionsListEntries(App& app, const std::weak_ptr<ScreenMenu>& screen);

// The GUI scale one step (0.1) up or down, rounded to one decimal and kept within 0.5..4.
double nextGuiSize(double scale, double step);
// Sets the scale, saves it and reopens the menu on the options list at the new size.
void changeGuiSize(App& app, double step);

} // namespace game
