#pragma once

// Timers fired from the runtime's frame step (never between frames).
//
//   TimerId t = runtime.timers().start(500, [](const TimerEvent& e) { ... });       // once
//   runtime.timers().start(100, fn, 0);                     // every 100 ms, forever
//   runtime.timers().start(1000, fn, 3, someObject);        // 3 times, while someObject lives
//   runtime.timers().cancel(t);
//
// A timer is due `delay` ms after it was started (then every `delay` ms); a step fires every
// timer due at the frame's time, earlier due first, ties in creation order, each at most once
// per step. Timers started during a step wait for the next one. With an owner, the timer ends
// silently once the owner is destroyed or removed.

#include "engine/runtime/Clock.h"
#include "engine/runtime/Scheduled.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

using TimerId = std::uint64_t;

struct TimerEvent
{
    TimerId id = 0;
    int count = 1;   // 1 on the first firing
    double time = 0; // the frame's time, ms
};

class Timers
{
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}

    // iterations: 1 = once, n = n times, 0 (or negative) = until cancelled.
    TimerId start(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                  const std::shared_ptr<DisplayObject>& owner = nullptr);
    // The same for callbacks that need no event.
    TimerId start(double delayMs, std::function<void()> fn, int iterations = 1,
                  const std::shared_ptr<DisplayObject>& owner = nullptr)
    {
        return start(
            delayMs, [fn = std::move(fn)](const TimerEvent&) { fn(); }, iterations, owner);
    }
    // False when the timer already ended or was cancelled.
    bool cancel(TimerId id);
    bool isActive(TimerId id) const;
    std::size_t count() const { return timers_.size(); }

    void update(double nowMs);

private:
    struct Entry
    {
        TimerId id;
        double delay, due;
        int iterations, fired = 0;
        std::function<void(const TimerEvent&)> fn;
        OwnerRef owner;
        bool cancelled = false;
    };

    const Clock& clock_;
    std::vector<std::shared_ptr<Entry>> timers_; // in creation order
    TimerId lastId_ = 0;
};

} // namespace engine
