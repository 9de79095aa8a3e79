/*
 * Per-sample signal arithmetic at the fixed rate kRate. Noise, oscillators and filters carry state
 * from one tick to the next, so a voice needs its own instances and must tick them once per output
 * sample, in order. The envelopes are pure functions of time in seconds and can be asked for any
 * t.
 */
#include "tools/sfxgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

std::uint64_t Noise::next()
{
    // A zero state would stay zero for good; the constructor's + 1 makes seed 0 start at 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
}

double Osc::tick(double freq)
{
    const double p = phase_;
    // The wave is read at the phase before this advance. Subtracting the floor also wraps negative
    // steps, which frequency modulation can produce.
    phase_ += freq / kRate;
    phase_ -= std::floor(phase_);
    switch (wave_) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw: {
        // PolyBLEP smooths the reset so high notes do not alias into hiss.
        const double dt = std::min(0.5, freq / kRate);
        // Both corrections meet at 0 on the wrap: at p = 0 the raw -1 gains 1, and near p = 1 the
        // raw 1 loses 1.
        double v = 2 * p - 1;
        if (p < dt) {
            const double x = p / dt;
            v -= x + x - x * x - 1;
        } else if (p > 1 - dt) {
            const double x = (p - 1) / dt;
            v -= x * x + x + x + 1;
        }
        return v;
    }
    case Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    }
    return 0;
}

double Adsr::level(double t, double hold) const
{
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0;
    if (t < hold) return held(t);
    const double r = (t - hold) / release;
    if (r >= 1) return 0;
    // Release starts from the level reached at `hold`, so a note cut halfway through its attack
    // fades from 0.5 without a jump.
    return held(hold) * (1 - r) * (1 - r);
}

double pluck(double t, double attack, double tau)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

Svf::Out Svf::tick(double in, double cutoff, double q)
{
    const double f = 2 * std::sin(kPi * std::clamp(cutoff, 10.0, kRate * 0.2) / (2.0 * kRate));
    const double damp = 1.0 / std::max(0.5, q);
    double high = 0;
    for (int i = 0; i < 2; ++i) {
        low_ += f * band_;
        high = in - low_ - damp * band_;
        band_ += f * high;
    }
    return {low_, band_, high};
}

double OnePole::tick(double in, double cutoff)
{
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    y_ += a * (in - y_);
    return y_;
}

double midiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double dbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

void normalise(Pcm& pcm, double peakDb)
{
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    // A silent clip has no peak to divide by and stays as it is.
    if (peak <= 0) return;
    const float k = static_cast<float>(dbToGain(peakDb) / peak);
    for (float& s : pcm.samples) s *= k;
}

} // namespace sfxgen
