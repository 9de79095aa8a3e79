#pragma once

// Transitions move numeric values from their current value to a target over `time` ms,
// after `delay` ms, shaped by an easing; they advance in the runtime's frame step.
//
//   TransitionOptions o;
//   o.time = 300; o.easing = easing::outQuad; o.onComplete = [] { ... };
//   runtime.transitions().to(object, {{"alpha", 0}, {"x", 200}}, o);  // display properties
//   runtime.transitions().to([&] { return v; }, [&](double x) { v = x; }, 10, o, owner);
//   runtime.transitions().cancel(id);  runtime.transitions().cancelAll(object.get());
//
// Start values are read when the delay has passed. On the last step the target is set
// exactly, the transition ends, then onComplete runs. A transition whose object (or owner)
// is destroyed or removed ends silently: no more updates, no onComplete. Cancelled
// transitions never call onComplete. Transitions started during a step begin next step.

#include "engine/runtime/Clock.h"
#include "engine/runtime/Easing.h"
#include "engine/runtime/Scheduled.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class DisplayObject;

using TransitionId = std::uint64_t;

struct TransitionOptions
{
    double time = 500;
    double delay = 0;
    Easing easing = easing::linear;
    std::function<void()> onStart;    // when the delay has passed
    std::function<void()> onComplete; // after the final values are set
};

class Transitions
{
public:
    explicit Transitions(const Clock& clock) : clock_(clock) {}

    // Unknown property names are logged and left out; 0 when nothing is left to move.
    TransitionId to(const std::shared_ptr<DisplayObject>& object,
                    const std::vector<std::pair<std::string, double>>& targets, TransitionOptions options);
    TransitionId to(std::function<double()> get, std::function<void(double)> set, double target,
                    TransitionOptions options, const std::shared_ptr<DisplayObject>& owner = nullptr);

    bool cancel(TransitionId id);
    // Cancels every transition of this object or owned by it; returns how many.
    int cancelAll(const DisplayObject* object);
    bool isActive(TransitionId id) const;
    std::size_t count() const { return active_.size(); }

    void update(double nowMs);

private:
    struct Channel
    {
        std::function<double()> get;
        std::function<void(double)> set;
        double from = 0, to = 0;
    };
    struct Entry
    {
        TransitionId id;
        double begin; // clock time the movement starts (after the delay)
        TransitionOptions options;
        std::vector<Channel> channels;
        OwnerRef owner;
        bool started = false, cancelled = false;
    };
    TransitionId add(std::shared_ptr<Entry> e, const std::shared_ptr<DisplayObject>& owner);
    static void startEntry(Entry& e);

    const Clock& clock_;
    std::vector<std::shared_ptr<Entry>> active_;
    TransitionId lastId_ = 0;
};

} // namespace engine
