#pragma once

// Clocks give the runtime its time in milliseconds (the game's system timer). The runtime
// calls advanceFrame() at the start of every step.
//  - RealClock: monotonic OS time since the clock was made; pause()/resume() leave the time
//    between them out (the platform pauses while the window is minimised) and discard(ms)
//    drops a span already past (the run loop drops the time the process was stopped).
//  - VirtualClock: every frame is exactly 1000/24 ms, whatever the wall time (headless runs).
//  - ManualClock: only moves when a test calls advance() or set().

#include <chrono>

namespace engine {

inline constexpr double kFramesPerSecond = 24;
inline constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

class Clock
{
public:
    virtual ~Clock() = default;
    virtual double milliseconds() const = 0;
    virtual void advanceFrame() {}
};

class RealClock : public Clock
{
public:
    RealClock();
    double milliseconds() const override;
    void pause();
    void resume();
    void discard(double ms);

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point start_;
    Steady::time_point pausedAt_;
    bool paused_ = false;
};

class VirtualClock : public Clock
{
public:
    // Computed from the frame count, so no error accumulates.
    double milliseconds() const override { return static_cast<double>(frames_) * 1000.0 / kFramesPerSecond; }
    void advanceFrame() override { ++frames_; }

private:
    long long frames_ = 0;
};

class ManualClock : public Clock
{
public:
    double milliseconds() const override { return ms_; }
    void advance(double ms) { ms_ += ms; }
    void set(double ms) { ms_ = ms; }

private:
    double ms_ = 0;
};

} // namespace engine
