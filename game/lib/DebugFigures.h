#pragma once

#include <array>
#include <functional>
#include <string>

namespace game {

// The load figures the debug overlay shows, measured once a second.
struct LoadFigures
{
    long long coreMb = 0;    // resident memory of the process
    long long texMb = 0;     // renderer texture memory
    long long globals = 0;   // entries of the shared application state, one level deep
    long long listeners = 0; // runtime event listeners
};

// Counts frames and time and, once more than a second has gone by, turns the frame rate and the
// load figures (each with its peak since start) into the overlay's five lines.
class DebugFigures
{
public:
    using Measure = std::function<LoadFigures()>;
    explicit DebugFigures(Measure measure) : measure_(std::move(measure)) {}

    // One frame that took elapsedMs; true when the lines were updated.
    bool frame(double elapsedMs);
    const std::array<std::string, 5>& lines() const { return lines_; }

private:
    Measure measure_;
    int frames_ = 0;
    double accumulatedMs_ = 0;
    LoadFigures peak_;
    std::array<std::string, 5> lines_{"", "", "", "---", "---"};
};

// Resident memory of this process in whole megabytes, from /proc/self/statm; 0 when unreadable.
long long residentMegabytes();

} // namespace game
