#include "engine/runtime/Timers.h"

#include "engine/display/DisplayObject.h"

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
    e->owner = owner;
    e->hasOwner = owner != nullptr;
    timers_.push_back(e);
    return e->id;
}

bool Timers::cancel(TimerId id)
{
    for (auto& e : timers_) {
        if (e->id != id || e->cancelled) continue;
        e->cancelled = true;
        erase(id);
        return true;
    }
    return false;
}

bool Timers::isActive(TimerId id) const
{
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& e) { return e->id == id && !e->cancelled; });
}

bool Timers::ownerGone(const Entry& e) const
{
    if (!e.hasOwner) return false;
    const auto owner = e.owner.lock();
    return !owner || owner->removed();
}

void Timers::erase(TimerId id)
{
    std::erase_if(timers_, [&](const auto& e) { return e->id == id; });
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
        if (ownerGone(*e)) {
            e->cancelled = true;
            erase(e->id);
            continue;
        }
        ++e->fired;
        const bool last = e->iterations != 0 && e->fired >= e->iterations;
        if (last) {
            e->cancelled = true; // cancelling from its own callback is then a no-op
            erase(e->id);
        } else {
            // Keep the cadence; a delay shorter than a frame fires once per frame.
            e->due = std::max(e->due + e->delay, nowMs);
        }
        e->fn(TimerEvent{e->id, e->fired, nowMs});
    }
    // Owners may go between steps; drop their timers without waiting for the due time.
    std::erase_if(timers_, [&](const auto& e) {
        if (!ownerGone(*e)) return false;
        e->cancelled = true;
        return true;
    });
}

} // namespace engine
