#pragma once

#include "engine/display/Group.h"

namespace game {

struct App;

// The hexagon background of the menu and meta screens: the micro lines centred on the screen,
// the hexes in the top-left and bottom-right corners, all at half the GUI scale.
void add_hexes_background(App& app, engine::Group& group);

} // namespace game
