/*
 * Measures real time from a movable start point, which resume() and discard() push forward to
 * leave spans out.
 */
#include "engine/runtime/Clock.h"

namespace engine {

RealClock::RealClock() : start_(Steady::now()) {}

double RealClock::milliseconds() const
{
    // While paused, the time stays frozen at the moment of pause().
    const auto end = paused_ ? pausedAt_ : Steady::now();
    return std::chrono::duration<double, std::milli>(end - start_).count();
}

void RealClock::pause()
{
    // A second pause() must not move pausedAt_, or resume() would leave out too little.
    if (paused_) return;
    paused_ = true;
    pausedAt_ = Steady::now();
}

void RealClock::resume()
{
    if (!paused_) return;
    paused_ = false;
    start_ += Steady::now() - pausedAt_; // the paused span does not count
}

void RealClock::discard(double ms)
{
    if (ms > 0)
        start_ += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double, std::milli>(ms));
}

} // namespace engine
