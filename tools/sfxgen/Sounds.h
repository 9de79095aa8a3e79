// The game's short sound effects, each a small recipe of our own.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <string>
#include <vector>

namespace sfxgen {

struct Clip
{
    std::string id; // file name without folder and extension
    Pcm pcm;
};

// All 24 effects, mono, normalised, each well under two seconds.
std::vector<Clip> makeSounds();

} // namespace sfxgen
