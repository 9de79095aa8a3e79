// Encodes rendered PCM to an mp3 file with LAME, with the gapless (LAME/Info) header so that
// decoders that honour it return exactly the samples given, which a seamless music loop needs.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <string>

namespace sfxgen {

struct Mp3Settings
{
    int kbps = 128;
    int quality = 5; // LAME's algorithm quality, 0 (slowest) to 9 (fastest)
    // For loops: the encoder also sees the loop's own end before its start and its start after
    // its end, and the header tells the decoder to drop that context, so the coding noise at the
    // file's edges matches the rest of the file and the join does not click.
    bool loop = false;
};

// Writes `path` (through a temporary file renamed at the end); throws std::runtime_error on
// any failure.
void encodeMp3(const Pcm& pcm, const Mp3Settings& settings, const std::string& path);

} // namespace sfxgen
