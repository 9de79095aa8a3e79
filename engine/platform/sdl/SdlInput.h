#pragma once

// Maps SDL events to the runtime's events: the left mouse button acts as finger 0 (touch
// began/moved/ended, taps follow from the runtime), every mouse event also goes out as a mouse
// event with the button states, the wheel as a scroll, keys by the game's key names, window
// size changes as resize. Focus loss during a drag cancels the touch.

#include "engine/runtime/Runtime.h"

#include <SDL2/SDL.h>
#include <string>

namespace engine::sdl {

// "a".."z", "0".."9", "left", "leftShift", "escape", "deleteBack" ...; SDL's own name in
// lower case for keys the game does not name; empty for SDLK_UNKNOWN.
std::string keyNameFor(SDL_Keycode key);

class SdlInput
{
public:
    explicit SdlInput(Runtime& runtime) : runtime_(runtime) {}
    // Returns false for SDL_QUIT (the caller ends the loop).
    bool handle(const SDL_Event& event);

private:
    MouseEvent mouseEvent(MouseEvent::Type type, double x, double y) const;
    Runtime& runtime_;
    bool primary_ = false, secondary_ = false, middle_ = false;
    double lastX_ = 0, lastY_ = 0;
};

} // namespace engine::sdl
