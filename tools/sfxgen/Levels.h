// Measured levels of a clip, for the --report listing.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <string>

namespace sfxgen {

struct Levels
{
    double seconds;
    double peakDb; // dBFS of the largest sample
    double rmsDb;  // dBFS of the root mean square over all samples
    // Largest step from the last frame to the first, in units of the clip's mean step:
    // about 1 for a seamless loop.
    double seamRatio;
};

Levels measure(const Pcm& pcm);
// One report line; the seam figure only for loops.
std::string describe(const std::string& name, const Levels& levels, bool loop);

} // namespace sfxgen
