#pragma once

// Frame-time figures of a run: the milliseconds of each frame, summed up as the median, the 99th
// percentile (nearest rank) and the worst frame.
//
//   FrameTimes work;
//   work.add(ms);                                  // once per frame
//   log(work.summary("frame work"));               // "frame work: 2531 frames, median 0.12 ms, ..."

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameTimes
{
public:
    struct Figures
    {
        double median = 0, p99 = 0, worst = 0;
    };

    void add(double ms) { frames_.push_back(ms); }
    std::size_t count() const { return frames_.size(); }
    // All zero with no frames.
    Figures figures() const;
    // "<label>: <n> frames, median <m> ms, p99 <p> ms, worst <w> ms", followed, when some frames took
    // longer than `budgetMs`, by "; over <b> ms: <count> frames (<frame> <ms> ms, ...)" with the
    // first few of them (frames counted from 1).
    std::string summary(std::string_view label, double budgetMs = 0) const;

private:
    std::vector<double> frames_;
};

} // namespace engine
