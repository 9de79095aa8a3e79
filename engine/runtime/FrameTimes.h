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
    // "<label>: <n> frames, median <m> ms, p99 <p> ms, worst <w> ms".
    std::string summary(std::string_view label) const;

private:
    std::vector<double> frames_;
};

} // namespace engine
