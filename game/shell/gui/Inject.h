#pragma once

// Pointer navigation: a screen's button list highlighted under the pointer, with hints, actions
// on release and the screen's right-button action.
//
//   auto screen = std::make_shared<ScreenObj>();
//   auto ok = addBtn(app, *screen, x, y, "accept", [] { ... }, &screen->buttons);
//   ...
//   inject(app, screen, screen->buttons);      // last step of the screen's construction
//
// Touch: "began" and "moved" hover; "ended" and "cancelled" hover and then act on the button
// under the finger. The touch listener sits on the screen object and never claims the touch.
// Mouse: one hover per frame at the last mouse position, however many mouse events came; a
// press of the right button runs the screen's actRight (ScreenObj) once while it is held.
// The listeners end once the screen object has been removed.

#include "game/shell/gui/GuiButton.h"

#include <memory>

namespace game {

struct App;

// The enabled entry whose hit area holds the point and whose origin is nearest to it (squared
// distances compared strictly, walking from the last entry, so later entries win ties). Entries
// whose object has been removed are erased from the list on the way. With a modal window, only
// its own entries and those marked overModal are picked.
std::shared_ptr<gui_button> pickButton(ButtonList& buttons, double x, double y,
                                       const engine::DisplayObject* modal = nullptr);

// Highlights the picked entry (of the open modal window while one is open) (onOver, its hint in the hint bar
// with owner "map"), unhighlights every other (onOut); with nothing picked, hides a hint of owner "map".
// Returns the pick.
std::shared_ptr<gui_button> hoverButtons(App& app, ButtonList& buttons, double x, double y);

void inject(App& app, const std::shared_ptr<engine::DisplayObject>& screen, ButtonList& buttons);

} // namespace game
