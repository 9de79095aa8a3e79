// The six music tracks: a small step sequencer over chord progressions, rendered in stereo as
// a seamless loop.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <string>

namespace sfxgen {

inline constexpr int kTrackCount = 6;

// Track `number` (1 = the calm menu theme, 2-6 = battle moods), its id is
// "Ombrel Games <number> master". Interleaved stereo; frame 0 follows the last frame without
// a step: notes and echoes still ringing at the end are rendered on and folded onto the start.
Pcm makeTrack(int number);

std::string trackId(int number);

} // namespace sfxgen
