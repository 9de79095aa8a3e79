#pragma once

// The events the runtime delivers. Coordinates are content units (window pixels); times are
// milliseconds of the runtime's clock (the system timer).

#include <string>

namespace engine {

class DisplayObject;

struct FrameEvent
{
    double time = 0;     // clock time of this frame, ms
    double dt = 0;       // ms since the previous frame (the first frame: since the runtime began)
    long long frame = 0; // 0 for the first frame
};

enum class TouchPhase
{
    began,
    moved,
    ended,
    cancelled
};

// The name the game compares against: "began", "moved", "ended", "cancelled".
const char* touchPhaseName(TouchPhase phase);

struct TouchEvent
{
    TouchPhase phase = TouchPhase::began;
    double x = 0, y = 0;
    double xStart = 0, yStart = 0; // where this touch began
    int id = 0;                    // the finger; the mouse is finger 0
    double time = 0;
    // The object whose listener is being called; null for runtime-level listeners.
    DisplayObject* target = nullptr;
};

struct TapEvent
{
    double x = 0, y = 0;
    int numTaps = 1; // 2 for a double tap ...
    double time = 0;
    DisplayObject* target = nullptr;
};

struct MouseEvent
{
    enum class Type
    {
        move,
        down,
        up,
        drag,
        scroll
    };
    Type type = Type::move;
    double x = 0, y = 0;
    bool isPrimaryButtonDown = false;
    bool isSecondaryButtonDown = false;
    bool isMiddleButtonDown = false;
    double scrollX = 0, scrollY = 0; // wheel steps of this event (scroll events only)
    double time = 0;
};

struct KeyEvent
{
    // "a".."z", "0".."9", "left", "right", "up", "down", "leftShift", "rightShift",
    // "leftControl", "rightControl", "leftAlt", "rightAlt", "escape", "space", "enter",
    // "tab", "deleteBack", "deleteForward", "f1".."f12", "back" (the platform's back key);
    // other keys carry SDL's lower-cased key name.
    std::string keyName;
    std::string phase = "down"; // "down" or "up"
    bool isShiftDown = false, isCtrlDown = false, isAltDown = false;
    double time = 0;
};

struct ResizeEvent
{
    double width = 0, height = 0;
};

} // namespace engine
