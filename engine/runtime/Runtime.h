#pragma once

// Runtime: owns the stage, the clock, the timers and the transitions, and delivers events.
//
//   auto clock = std::make_shared<ManualClock>();
//   Runtime rt(clock);                       // 1280 x 720 content area
//   auto r = rt.stage().add<Rect>(100, 50);
//   ListenerId f = rt.addFrameListener([](const FrameEvent& e) { ... });
//   clock->advance(kFrameMs); rt.step();     // one frame
//   rt.removeListener(f);
//
// step() runs one frame in this order: clock->advanceFrame(), timers due at the frame's time,
// transitions, then frame listeners (which so see this frame's timer and transition effects).
//
// Touch delivery (touch()): with a focus set for the finger (setFocus), the event goes to the
// focused object only, and the focus ends with "ended"/"cancelled". Otherwise the objects under
// the point are tried front to back: visible ones (or isHitTestable), a group after its hit
// children; each object's listeners run until one returns true. Then the stage's own
// listeners and last the runtime's touch listeners, whatever lies under the point. A touch
// that ends within 10 units of where it began also makes a tap (numTaps counts taps at most
// 500 ms and 10 units apart), delivered the same way to tap listeners.
//
// The platform feeds touch(), tap(), mouse(), key() and resize(); tests call them directly.

#include "engine/display/Stage.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ListenerList.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/Transitions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Runtime
{
public:
    explicit Runtime(std::shared_ptr<Clock> clock, double width = 1280, double height = 720);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() { return stage_; }
    // The content area (the window's size): the game's _W and _H.
    double width() const { return width_; }
    double height() const { return height_; }

    Clock& clock() { return *clock_; }
    Timers& timers() { return timers_; }
    Transitions& transitions() { return transitions_; }

    // The system timer: the clock's milliseconds.
    double systemTimer() const { return clock_->milliseconds(); }
    // Wall-clock time in seconds since the epoch; replaceable for tests.
    double now() const { return wallClock_(); }
    void setWallClock(std::function<double()> secondsSinceEpoch);
    // The run environment: "device" normally, "simulator" when the program was asked to act
    // as the simulator (the game's cheats option follows it).
    const std::string& environment() const { return environment_; }
    void setEnvironment(std::string environment) { environment_ = std::move(environment); }
    // Opens a web link in the system's browser through the opener the platform installed (none
    // headless). False, with a log line, when there is no opener or it failed.
    bool openURL(const std::string& url);
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

    void step();
    long long frameCount() const { return frame_; }

    ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn)
    {
        return frameListeners_.add(std::move(fn));
    }
    ListenerId addTouchListener(std::function<bool(const TouchEvent&)> fn)
    {
        return touch_.add(std::move(fn));
    }
    ListenerId addTapListener(std::function<bool(const TapEvent&)> fn) { return tap_.add(std::move(fn)); }
    ListenerId addMouseListener(std::function<void(const MouseEvent&)> fn)
    {
        return mouse_.add(std::move(fn));
    }
    // Key listeners return true when they used the key; every listener is still called.
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn) { return key_.add(std::move(fn)); }
    ListenerId addResizeListener(std::function<void(const ResizeEvent&)> fn)
    {
        return resize_.add(std::move(fn));
    }
    // Removes a runtime-level listener of any kind.
    bool removeListener(ListenerId id);
    // Runtime-level listeners of every kind, summed (the debug overlay shows it).
    std::size_t listenerCount() const
    {
        return frameListeners_.size() + touch_.size() + tap_.size() + mouse_.size() + key_.size() +
               resize_.size();
    }

    // Input. touch() returns whether some listener claimed the event.
    bool touch(TouchPhase phase, double x, double y, int id = 0);
    bool tap(double x, double y, int numTaps = 1);
    void mouse(MouseEvent event);
    bool key(KeyEvent event);
    void resize(double width, double height);

    // Moved/ended/cancelled of this finger go to the object only; null clears the focus.
    void setFocus(DisplayObject* object, int touchId = 0);
    DisplayObject* focus(int touchId = 0) const;

    // The objects under a content point, front to back, as touch delivery tries them.
    std::vector<std::shared_ptr<DisplayObject>> objectsAt(double x, double y) const;

private:
    template <class Event> bool deliver(Event event, bool (DisplayObject::*dispatch)(Event));
    void detectTap(const TouchEvent& ended);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Stage> stage_;
    Timers timers_;
    Transitions transitions_;
    std::function<double()> wallClock_;
    std::string environment_ = "device";
    std::function<bool(const std::string&)> urlOpener_;
    double width_, height_;
    double lastFrameTime_;
    long long frame_ = 0;

    ListenerList<FrameEvent> frameListeners_;
    ListenerList<TouchEvent, bool> touch_;
    ListenerList<TapEvent, bool> tap_;
    ListenerList<MouseEvent> mouse_;
    ListenerList<KeyEvent, bool> key_;
    ListenerList<ResizeEvent> resize_;

    struct TouchStart
    {
        double x, y;
    };
    std::map<int, TouchStart> starts_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    struct LastTap
    {
        double x = 0, y = 0, time = -1e18;
        int count = 0;
    } lastTap_;
};

} // namespace engine
