/*
 * Translates one SDL event per call into calls on the runtime, keeping the button states and the
 * last pointer position in between. Button flags change before the mouse event is built, so the
 * event shows the state after the press or release. Touches follow the left button alone, and
 * wheel and focus events reuse the stored position.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <cctype>

namespace engine::sdl {

std::string keyNameFor(SDL_Keycode key)
{
    // Letters, digits and function keys are named by their offset from the first key of the range:
    // SDLK_F5 is 4 past SDLK_F1, giving "f5".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_UNKNOWN:
        return "";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LSHIFT:
        return "leftShift";
    case SDLK_RSHIFT:
        return "rightShift";
    case SDLK_LCTRL:
        return "leftControl";
    case SDLK_RCTRL:
        return "rightControl";
    case SDLK_LALT:
        return "leftAlt";
    case SDLK_RALT:
        return "rightAlt";
    case SDLK_ESCAPE:
        return "escape";
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_TAB:
        return "tab";
    case SDLK_BACKSPACE:
        return "deleteBack";
    case SDLK_DELETE:
        return "deleteForward";
    case SDLK_AC_BACK:
        return "back";
    default:
        break;
    }
    // SDL may reuse its buffer on the next call, so the name is copied. A key SDL has no name for
    // gives an empty string, which handle() drops.
    std::string name = SDL_GetKeyName(key);
    // Names are UTF-8; without the unsigned cast a byte above 127 could reach tolower as a
    // negative value, which is undefined.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

MouseEvent SdlInput::mouseEvent(MouseEvent::Type type, double x, double y) const
{
    MouseEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.isPrimaryButtonDown = primary_;
    e.isSecondaryButtonDown = secondary_;
    e.isMiddleButtonDown = middle_;
    return e;
}

bool SdlInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEMOTION: {
        lastX_ = event.motion.x;
        lastY_ = event.motion.y;
        // Only the left button makes a motion a drag; with just the right or middle one held it
        // stays a move.
        runtime_.mouse(
            mouseEvent(primary_ ? MouseEvent::Type::drag : MouseEvent::Type::move, lastX_, lastY_));
        if (primary_) runtime_.touch(TouchPhase::moved, lastX_, lastY_);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        lastX_ = event.button.x;
        lastY_ = event.button.y;
        // The old state is kept so that a touch begins or ends only on a real change. After a
        // focus loss has cleared primary_, the late release still sends a mouse up but no second
        // end for the cancelled touch.
        const bool wasPrimary = primary_;
        if (event.button.button == SDL_BUTTON_LEFT) primary_ = down;
        if (event.button.button == SDL_BUTTON_RIGHT) secondary_ = down;
        if (event.button.button == SDL_BUTTON_MIDDLE) middle_ = down;
        runtime_.mouse(mouseEvent(down ? MouseEvent::Type::down : MouseEvent::Type::up, lastX_, lastY_));
        if (event.button.button == SDL_BUTTON_LEFT && wasPrimary != down)
            runtime_.touch(down ? TouchPhase::began : TouchPhase::ended, lastX_, lastY_);
        break;
    }
    case SDL_MOUSEWHEEL: {
        MouseEvent e = mouseEvent(MouseEvent::Type::scroll, lastX_, lastY_);
        // A flipped wheel reports its amounts with the opposite sign, so a preciseY of -1.5 goes
        // out as 1.5.
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        e.scrollX = event.wheel.preciseX * flip;
        e.scrollY = event.wheel.preciseY * flip;
        runtime_.mouse(e);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) break; // one "down" per press, as on a touch device's keyboard
        KeyEvent e;
        e.keyName = keyNameFor(event.key.keysym.sym);
        if (e.keyName.empty()) break;
        e.phase = event.type == SDL_KEYDOWN ? "down" : "up";
        // Each mask covers the left and right key, so either one sets the flag.
        const Uint16 mod = event.key.keysym.mod;
        e.isShiftDown = (mod & KMOD_SHIFT) != 0;
        e.isCtrlDown = (mod & KMOD_CTRL) != 0;
        e.isAltDown = (mod & KMOD_ALT) != 0;
        runtime_.key(e);
        break;
    }
    case SDL_WINDOWEVENT:
        // SIZE_CHANGED is sent for resizes by the user and by the program alike.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            runtime_.resize(event.window.data1, event.window.data2);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && primary_) {
            // Cleared so that motion after the focus loss goes out as plain moves, without
            // touches.
            primary_ = false;
            runtime_.touch(TouchPhase::cancelled, lastX_, lastY_);
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace engine::sdl
