/*
 * Adds up frame times until they pass one second, then rewrites the overlay lines from one fresh
 * measurement, raising each load figure's stored peak as it goes.
 */
#include "game/lib/DebugFigures.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace game {

namespace {
std::string figure(const char* name, long long value, long long& peak)
{
    peak = std::max(peak, value);
    return std::string(name) + std::to_string(value) + "/" + std::to_string(peak);
}
} // namespace

bool DebugFigures::frame(double elapsedMs)
{
    ++frames_;
    accumulatedMs_ += elapsedMs;
    if (accumulatedMs_ <= 1000) return false;
    // Subtracting keeps the excess: 990 ms plus a 20 ms frame makes 1010, so 10 ms count towards
    // the next second.
    accumulatedMs_ -= 1000;
    const LoadFigures now = measure_ ? measure_() : LoadFigures{};
    lines_[0] = "fps: " + std::to_string(frames_);
    frames_ = 0;
    lines_[1] = figure("core: ", now.coreMb, peak_.coreMb);
    lines_[2] = figure("tex: ", now.texMb, peak_.texMb);
    lines_[3] = figure("G: ", now.globals, peak_.globals);
    lines_[4] = figure("L: ", now.listeners, peak_.listeners);
    return true;
}

long long residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long long sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    // statm counts pages, and the division rounds down: 2559 pages of 4096 bytes give 9.
    return pageBytes > 0 ? residentPages * pageBytes / (1024 * 1024) : 0;
}

} // namespace game
