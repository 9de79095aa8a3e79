#pragma once

// Listener lists with tokens. `add` returns a ListenerId; `remove(id)` drops that entry.
// Dispatch walks a copy of the list, so a listener may add or remove listeners (itself too)
// while it is being called: entries added during a dispatch are not called by it, entries
// removed during a dispatch are skipped if their turn has not come yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// Process-wide unique, never 0 (0 means "no listener").
ListenerId nextListenerId();

template <class Event, class Result = void> class ListenerList
{
public:
    using Fn = std::function<Result(const Event&)>;

    ListenerId add(Fn fn)
    {
        auto entry = std::make_shared<Entry>();
        entry->id = nextListenerId();
        entry->fn = std::move(fn);
        entries_.push_back(entry);
        return entry->id;
    }

    bool remove(ListenerId id)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
        return false;
    }

    void clear()
    {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Calls every listener. For bool listeners, stops at the first that returns true
    // (the event is handled) and returns whether one did.
    bool dispatch(const Event& event)
    {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            if constexpr (std::is_same_v<Result, bool>) {
                if (e->fn(event)) return true;
            } else {
                e->fn(event);
            }
        }
        return false;
    }

    // Calls every listener even after one returned true; returns whether any did.
    bool dispatchAll(const Event& event) requires std::is_same_v<Result, bool>
    {
        const auto snapshot = entries_;
        bool handled = false;
        for (const auto& e : snapshot)
            if (!e->removed) handled = e->fn(event) || handled;
        return handled;
    }

private:
    struct Entry
    {
        ListenerId id = 0;
        Fn fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace engine
