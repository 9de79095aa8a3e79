#pragma once

// The resource top bar: gold, diamonds and energy counters at the top of a screen, each a
// button (gold and diamonds open their shops, energy the diamonds-for-energy trade below the
// cap). Gold and diamond numbers roll towards the profile's values; energy regenerates here.
//
//   showTopBar(app, *guiLayer, screen->buttons, true);   // slides in from above
//   hideTopBar(app);                                     // the counters go, regeneration stays
//
// The regeneration belongs to the parent: one point per 120 s of app.clockSeconds while energy
// is below its cap, at most one point per frame (time away is caught up frame by frame, the rest
// dropped at the cap), until the parent is removed. Showing a bar also connects the profile's
// resource operations to it (blink and the shown number).

#include "engine/display/Group.h"
#include "game/shell/gui/GuiButton.h"

#include <string>

namespace game {

struct App;

void showTopBar(App& app, engine::Group& parent, ButtonList& buttons, bool slide = false);
// Removes the counters of the last bar; its regeneration goes on.
void hideTopBar(App& app);
// Blinks the kind's number and icon when that counter is shown.
void topBarBlink(App& app, const std::string& kind);

} // namespace game
