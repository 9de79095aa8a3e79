// Stereo effects of the music mix and the fold that turns a rendering into a seamless loop.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <vector>

namespace sfxgen {

struct Stereo
{
    explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::vector<float> left, right;
};

// Echo bouncing between the channels every `delay` frames.
Stereo pingPong(const Stereo& in, std::size_t delay, double feedback);

// A small room: parallel damped combs into series all-passes, per channel.
Stereo reverb(const Stereo& in);

// Adds everything after frame `loop` back onto the start (what the previous pass of the loop
// leaves ringing) and cuts to `loop` frames, interleaved. The effects above are linear and
// time-invariant, so the folded result equals the steady state of an endlessly repeated loop.
Pcm foldLoop(const Stereo& in, std::size_t loop);

} // namespace sfxgen
