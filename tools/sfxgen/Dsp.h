// Building blocks of the synthesiser: a seeded noise source, oscillators, envelopes and filters.
// Everything here is plain arithmetic on doubles, so a given recipe renders the same samples on
// every build.
#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Mono or interleaved stereo samples in -1..1.
struct Pcm
{
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
};

// Xorshift generator with a fixed seed per recipe; never seeded from the clock.
class Noise
{
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next();
    double white() { return static_cast<double>(next() >> 11) / 4503599627370496.0 - 1.0; } // -1..1
    double uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }     // 0..1
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square
};

// Phase-accumulating oscillator; the frequency may change every sample without a jump.
class Osc
{
public:
    explicit Osc(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
    double tick(double freq);

private:
    Wave wave_;
    double phase_;
};

// Attack, decay to sustain, release after `hold` seconds; linear segments, exponential-like
// release through a squared curve.
struct Adsr
{
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.2;
    double level(double t, double hold) const;
    double length(double hold) const { return hold + release; }
};

// Exponential decay from 1 with the given time constant, after a short linear attack.
double pluck(double t, double attack, double tau);

// State-variable filter (Chamberlin, oversampled twice for stability at high cut-offs).
class Svf
{
public:
    struct Out
    {
        double low, band, high;
    };
    Out tick(double in, double cutoff, double q);

private:
    double low_ = 0, band_ = 0;
};

// One-pole low-pass, used for smoothing and gentle tone control.
class OnePole
{
public:
    double tick(double in, double cutoff);

private:
    double y_ = 0;
};

double midiToHz(double note);
double dbToGain(double db);

// Scales a clip so that its peak sits at `peakDb` dBFS.
void normalise(Pcm& pcm, double peakDb);

} // namespace sfxgen
