#pragma once

// What timers and transitions share: an optional owner held weakly, and lookups by id in a
// list of shared entries that carry `id` and `cancelled`.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace engine {

class DisplayObject;

class OwnerRef
{
public:
    OwnerRef() = default;
    explicit OwnerRef(const std::shared_ptr<DisplayObject>& owner) : owner_(owner), key_(owner.get()) {}
    // True once an owner was given and it is destroyed or removed; never without an owner.
    bool isGone() const;
    // The owner's address, for matching only (it may be dangling).
    const DisplayObject* key() const { return key_; }

private:
    std::weak_ptr<DisplayObject> owner_;
    const DisplayObject* key_ = nullptr;
};

// Marks the entry cancelled and drops it; false when no live entry has that id.
template <class List> bool cancelEntry(List& list, std::uint64_t id)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->id == id && !e->cancelled; });
    if (it == list.end()) return false;
    (*it)->cancelled = true;
    list.erase(it);
    return true;
}

template <class List> bool hasLiveEntry(const List& list, std::uint64_t id)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->id == id && !e->cancelled; });
}

} // namespace engine
