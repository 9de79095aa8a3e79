#include "engine/runtime/Timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::start(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                      const std::shared_ptr<DisplayObject>& owner)
{
    auto e = std::make_shared<Entry>();
    e->id = ++lastId_;
    e->delay = std::max(0.0, delayMs);
    e->due = clock_.milliseconds() + e->delay;
    e->iterations = std::max(0, iterations);
    e->fn = std::move(fn);
    e->owner = OwnerRef(owner);
    timers_.push_back(e);
    return e->id;
}

bool Timers::cancel(TimerId id)
{
    return cancelEntry(timers_, id);
}

bool Timers::isActive(TimerId id) const
{
    return hasLiveEntry(timers_, id);
}

void Timers::update(double nowMs)
{
    std::vector<std::shared_ptr<Entry>> due;
    for (const auto& e : timers_)
        if (e->due <= nowMs) due.push_back(e);
    // Stable: equal due times keep creation order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });

    for (const auto& e : due) {
        if (e->cancelled) continue;
        if (e->owner.isGone()) {
            cancelEntry(timers_, e->id);
            continue;
        }
        ++e->fired;
        const bool last = e->iterations != 0 && e->fired >= e->iterations;
        if (last) {
            cancelEntry(timers_, e->id); // cancelling from its own callback is then a no-op
        } else {
            // Keep the cadence; a delay shorter than a frame fires once per frame.
            e->due = std::max(e->due + e->delay, nowMs);
        }
        e->fn(TimerEvent{e->id, e->fired, nowMs});
    }
    // Owners may go between steps; drop their timers without waiting for the due time.
    std::erase_if(timers_, [&](const auto& e) {
        if (!e->owner.isGone()) return false;
        e->cancelled = true;
        return true;
    });
}

} // namespace engine
