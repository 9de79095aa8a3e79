/*
 * Moves numbers towards their targets, one step for each update(). Both to() overloads turn their
 * input into channels, each a getter, a setter and a target, and add() then gives the entry its
 * id, begin time and owner. update() walks a copy of active_, because the callbacks it runs may
 * start or cancel transitions; the entries are shared, so a cancelled flag set meanwhile is seen
 * in the same pass.
 */
#include "engine/runtime/Transitions.h"

#include "engine/Log.h"
#include "engine/display/DisplayObject.h"

#include <algorithm>

namespace engine {

TransitionId Transitions::to(const std::shared_ptr<DisplayObject>& object,
                             const std::vector<std::pair<std::string, double>>& targets,
                             TransitionOptions options)
{
    if (!object) return 0;
    auto e = std::make_shared<Entry>();
    const std::weak_ptr<DisplayObject> weak = object;
    for (const auto& target : targets) {
        const std::string& name = target.first; // a plain name, so the lambdas can capture it
        const double value = target.second;
        if (!object->property(name)) {
            log("transition: no numeric property \"" + name + "\"");
            continue;
        }
        // The entry ends before a call could reach a destroyed object (see OwnerRef::isGone).
        DisplayObject* raw = object.get();
        e->channels.push_back({[raw, name] { return *raw->property(name); },
                               [raw, name](double v) { raw->setProperty(name, v); }, 0, value});
    }
    // 0 is free to mean failure, since ids start at 1.
    if (e->channels.empty()) return 0;
    e->options = std::move(options);
    return add(std::move(e), object);
}

TransitionId Transitions::to(std::function<double()> get, std::function<void(double)> set, double target,
                             TransitionOptions options, const std::shared_ptr<DisplayObject>& owner)
{
    if (!get || !set) return 0;
    auto e = std::make_shared<Entry>();
    e->channels.push_back({std::move(get), std::move(set), 0, target});
    e->options = std::move(options);
    return add(std::move(e), owner);
}

TransitionId Transitions::add(std::shared_ptr<Entry> e, const std::shared_ptr<DisplayObject>& owner)
{
    e->id = ++lastId_;
    e->options.time = std::max(0.0, e->options.time);
    e->options.delay = std::max(0.0, e->options.delay);
    if (!e->options.easing) e->options.easing = easing::linear;
    e->begin = clock_.milliseconds() + e->options.delay;
    e->owner = OwnerRef(owner);
    // Without a delay the start values are read now, not at the next update(), and onStart runs
    // before to() returns the id.
    if (e->options.delay == 0) startEntry(*e);
    active_.push_back(e);
    return e->id;
}

void Transitions::startEntry(Entry& e)
{
    e.started = true;
    for (Channel& c : e.channels) c.from = c.get();
    if (e.options.onStart) e.options.onStart();
}

bool Transitions::cancel(TransitionId id)
{
    return cancelEntry(active_, id);
}

int Transitions::cancelAll(const DisplayObject* object)
{
    int n = 0;
    for (auto& e : active_) {
        // Entries without an owner have a null key too, so !object keeps a null argument from
        // cancelling them all.
        if (e->owner.key() != object || !object || e->cancelled) continue;
        e->cancelled = true;
        ++n;
    }
    std::erase_if(active_, [](const auto& e) { return e->cancelled; });
    return n;
}

bool Transitions::isActive(TransitionId id) const
{
    return hasLiveEntry(active_, id);
}

void Transitions::update(double nowMs)
{
    const auto snapshot = active_;
    for (const auto& e : snapshot) {
        if (e->cancelled) continue;
        if (e->owner.isGone()) {
            cancelEntry(active_, e->id);
            continue;
        }
        if (nowMs < e->begin) continue;
        if (!e->started) {
            startEntry(*e);
            if (e->cancelled || e->owner.isGone()) continue; // onStart may end it
        }
        // A time of 0 finishes at once instead of dividing by zero. Begun at 1000 with time 300, a
        // step at 1150 gives 0.5.
        const double p = e->options.time > 0 ? std::min(1.0, (nowMs - e->begin) / e->options.time) : 1.0;
        if (p >= 1) {
            for (Channel& c : e->channels) c.set(c.to);
            // Ended before onComplete runs, so isActive() is already false inside it.
            cancelEntry(active_, e->id);
            if (e->options.onComplete) e->options.onComplete();
            continue;
        }
        const double k = e->options.easing(p);
        // With from 10, to 20 and k 0.25 the value is 12.5; k outside 0 to 1 overshoots.
        for (Channel& c : e->channels) c.set(c.from + (c.to - c.from) * k);
    }
}

} // namespace engine
