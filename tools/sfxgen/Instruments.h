// Voices shared by the sound effects and the music: pitched patches and drums, each rendered
// note by note into a mono buffer (added to what is there, growing the buffer when needed).
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfxgen {

using Buffer = std::vector<float>;

enum class Patch
{
    Pluck, // filtered square with a fast decay: arpeggios
    Bell,  // two-operator FM: chimes, upgrade
    Brass, // saw with a swelling filter: fanfares, stabs
    Pad,   // three detuned saws, slow envelope: chords
    Bass,  // saw plus sub sine, low-passed
    Lead,  // square-triangle blend with delayed vibrato
    Organ  // sine partials, steady: calm chords
};

struct Note
{
    double pitch;    // MIDI note number, fractions allowed
    double seconds;  // held length; the release rings on after it
    double velocity; // 0..1
};

void addNote(Buffer& buf, std::size_t start, const Note& note, Patch patch);

void addKick(Buffer& buf, std::size_t start, double velocity);
void addSnare(Buffer& buf, std::size_t start, double velocity, std::uint64_t seed);
void addHat(Buffer& buf, std::size_t start, double velocity, bool open, std::uint64_t seed);
void addTom(Buffer& buf, std::size_t start, double pitch, double velocity);

// Adds `value` at frame i, growing the buffer.
inline void addAt(Buffer& buf, std::size_t i, double value)
{
    if (i >= buf.size()) buf.resize(i + 1 + kRate / 4, 0.0f);
    buf[i] += static_cast<float>(value);
}

} // namespace sfxgen
