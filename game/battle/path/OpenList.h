#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// The search's open paths, largest estimate first and, among equal estimates, the earliest
// opened. Both are packed into one 128-bit key so that the heap compares without branching:
// a non-negative double's bits sort like the double, and the step is stored inverted. The
// path's last node rides in the low bits, which never decide: steps are unique.
class OpenList
{
public:
    void clear()
    {
        std::fill_n(heap_.begin(), size_, kNone);
        size_ = 0;
        held_ = kNone;
    }
    bool empty() const { return held_ == kNone && size_ == 0; }

    struct Entry
    {
        int step, node;
    };

    // `estimate` is never negative: it is a sum of squared lengths.
    void push(double estimate, Entry entry)
    {
        Key key = (Key(std::bit_cast<std::uint64_t>(estimate)) << 64) |
                  (Key(0xffffffffu - static_cast<std::uint32_t>(entry.step)) << 32) |
                  static_cast<std::uint32_t>(entry.node);
        // The largest key pushed since the last pop is held back: it is often the next one out.
        if (held_ < key) std::swap(held_, key);
        if (key == kNone) return;
        if (heap_.size() < size_ + kWays + 1) heap_.resize(2 * size_ + kWays + 1, kNone);
        siftUp(size_++, key);
    }

    // The path to expand next, taken off the list. Always inlined: as a call, it made the
    // search's loop spill and reload its registers around every expansion.
    [[gnu::always_inline]] Entry pop()
    {
        if (held_ != kNone && (size_ == 0 || heap_[0] < held_)) {
            const Key key = held_;
            held_ = kNone;
            return entryOf(key);
        }
        const Entry top = entryOf(heap_[0]);
        const Key last = heap_[--size_];
        heap_[size_] = kNone;
        if (size_ == 0) return top;
        // Walk the hole down to a leaf along the largest children, then let the last key rise
        // from there: it usually belongs near the bottom, so this compares least. The slots past
        // the end hold kNone, so a last family with fewer children needs no bounds checks.
        std::size_t hole = 0;
        for (std::size_t first = 1; first < size_; first = kWays * hole + 1) {
            const std::size_t a = first + (heap_[first] < heap_[first + 1]);
            const std::size_t b = first + 2 + (heap_[first + 2] < heap_[first + 3]);
            const std::size_t child = heap_[a] < heap_[b] ? b : a;
            heap_[hole] = heap_[child];
            hole = child;
        }
        siftUp(hole, last);
        return top;
    }

private:
    __extension__ typedef unsigned __int128 Key;
    // Below every real key, whose inverted step is never zero.
    static constexpr Key kNone = 0;
    static constexpr std::size_t kWays = 4;

    static Entry entryOf(Key key)
    {
        return {static_cast<int>(0xffffffffu - static_cast<std::uint32_t>(key >> 32)),
                static_cast<int>(static_cast<std::uint32_t>(key))};
    }

    void siftUp(std::size_t hole, Key key)
    {
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / kWays;
            if (!(heap_[parent] < key)) break;
            heap_[hole] = heap_[parent];
            hole = parent;
        }
        heap_[hole] = key;
    }

    std::vector<Key> heap_; // size_ keys, then kNone to the end
    std::size_t size_ = 0;
    Key held_ = kNone;
};

} // namespace game
