/*
 * Synthesises single notes and drum hits and mixes them into a mono buffer. addNote picks a voice
 * by patch; the voice sets up fresh oscillators and filters and hands render a function of the
 * time since the note's start. Because that state belongs to one note, overlapping notes do not
 * disturb each other, and their samples simply add up without any limit on the sum.
 */
#include "tools/sfxgen/Instruments.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {

// Adds `seconds` of sample(t) from frame `start` on.
template <class Sample> void render(Buffer& buf, std::size_t start, double seconds, Sample sample)
{
    // The length is cut to whole frames. The calls run in time order, one per frame, as the
    // oscillators and filters inside `sample` require.
    const auto len = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < len; ++i) addAt(buf, start + i, sample(double(i) / kRate));
}

void renderPluck(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc sq(Wave::Square), tri(Wave::Triangle);
    Svf lp;
    // Longer notes decay more slowly: 0.5 s gives 0.27 s, and from about 0.77 s on the cap of 0.35
    // s holds.
    const double tau = std::min(0.35, 0.12 + n.seconds * 0.3);
    render(buf, start, n.seconds + tau * 5, [&](double t) {
        // Past the held length a second decay of 50 ms damps the string, so it does not ring
        // through the whole extra time rendered.
        const double env = pluck(t, 0.002, tau) * (t > n.seconds ? std::exp(-(t - n.seconds) / 0.05) : 1.0);
        // The cutoff drops from 7.5 to 1.5 times the pitch, so the bright pick dulls quickly.
        const double cutoff = f * (1.5 + 6 * std::exp(-t / 0.06));
        const double raw = 0.5 * sq.tick(f) + 0.5 * tri.tick(f * 2.0);
        return lp.tick(raw, cutoff, 1.2).low * env * n.velocity;
    });
}

void renderBell(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc mod(Wave::Sine), car(Wave::Sine);
    const double tau = 0.25 + n.seconds * 0.5;
    render(buf, start, n.seconds + tau * 5, [&](double t) {
        const double env = pluck(t, 0.003, tau);
        // The fading index turns a bright strike into a nearly pure sine. At 2.5 the swing takes
        // the carrier's frequency as low as -1.5 f, which Osc::tick wraps correctly.
        const double index = 2.5 * std::exp(-t / 0.15);
        const double m = mod.tick(f * 3.5) * index * f;
        return car.tick(f + m) * env * n.velocity;
    });
}

void renderBrass(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    // A start phase of its own and the slight detuning keep the saws from moving in step; at 440
    // Hz they beat about 1.8 times a second.
    Osc a(Wave::Saw), b(Wave::Saw, 0.37);
    Svf lp;
    const Adsr adsr{0.03, 0.15, 0.75, 0.12};
    render(buf, start, adsr.length(n.seconds), [&](double t) {
        const double env = adsr.level(t, n.seconds);
        const double cutoff = f * (1.2 + 5 * env);
        const double raw = 0.5 * (a.tick(f) + b.tick(f * 1.004));
        return lp.tick(raw, cutoff, 0.9).low * env * n.velocity;
    });
}

void renderPad(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc a(Wave::Saw), b(Wave::Saw, 0.21), c(Wave::Saw, 0.63), lfo(Wave::Sine);
    Svf lp;
    // A note held for less than the 0.6 s attack never reaches full level: 0.3 s peaks at half.
    const Adsr adsr{0.6, 0.5, 0.8, 1.2};
    render(buf, start, adsr.length(n.seconds), [&](double t) {
        const double env = adsr.level(t, n.seconds);
        // The fixed 500 Hz keeps low notes from sounding muffled, and it outweighs the 300 Hz
        // sweep, so the cutoff stays positive.
        const double cutoff = f * 2.5 + 500 + 300 * lfo.tick(0.3);
        const double raw = (a.tick(f * 0.996) + b.tick(f) + c.tick(f * 1.005)) / 3;
        return lp.tick(raw, cutoff, 0.7).low * env * n.velocity;
    });
}

void renderBass(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc saw(Wave::Saw), sub(Wave::Sine);
    Svf lp;
    const Adsr adsr{0.004, 0.12, 0.6, 0.06};
    render(buf, start, adsr.length(n.seconds), [&](double t) {
        const double env = adsr.level(t, n.seconds);
        const double cutoff = f * (2 + 8 * std::exp(-t / 0.05));
        // Only the saw goes through the filter; the sub sine keeps the fundamental steady while
        // the cutoff closes from 10 to 2 times the pitch.
        const double raw = 0.55 * lp.tick(saw.tick(f), cutoff, 1.3).low + 0.6 * sub.tick(f);
        return raw * env * n.velocity;
    });
}

void renderLead(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc sq(Wave::Square), tri(Wave::Triangle), vib(Wave::Sine);
    Svf lp;
    const Adsr adsr{0.01, 0.2, 0.7, 0.15};
    render(buf, start, adsr.length(n.seconds), [&](double t) {
        const double env = adsr.level(t, n.seconds);
        // Vibrato sets in at 0.25 s and reaches its full 0.6 percent, about a tenth of a semitone,
        // at 0.55 s, so short notes stay straight.
        const double depth = std::min(1.0, std::max(0.0, (t - 0.25) / 0.3)) * 0.006;
        const double fi = f * (1 + depth * vib.tick(5.5));
        const double raw = 0.35 * sq.tick(fi) + 0.65 * tri.tick(fi);
        return lp.tick(raw, f * 4, 0.8).low * env * n.velocity;
    });
}

void renderOrgan(Buffer& buf, std::size_t start, const Note& n)
{
    const double f = midiToHz(n.pitch);
    Osc p1(Wave::Sine), p2(Wave::Sine), p3(Wave::Sine);
    const Adsr adsr{0.25, 0.3, 0.85, 0.9};
    render(buf, start, adsr.length(n.seconds), [&](double t) {
        const double env = adsr.level(t, n.seconds);
        // The weights add up to 0.95, so the partials cannot exceed 1 even when their crests meet.
        const double raw = 0.6 * p1.tick(f) + 0.25 * p2.tick(f * 2) + 0.1 * p3.tick(f * 3);
        return raw * env * n.velocity;
    });
}

} // namespace

void addNote(Buffer& buf, std::size_t start, const Note& note, Patch patch)
{
    switch (patch) {
    case Patch::Pluck:
        return renderPluck(buf, start, note);
    case Patch::Bell:
        return renderBell(buf, start, note);
    case Patch::Brass:
        return renderBrass(buf, start, note);
    case Patch::Pad:
        return renderPad(buf, start, note);
    case Patch::Bass:
        return renderBass(buf, start, note);
    case Patch::Lead:
        return renderLead(buf, start, note);
    case Patch::Organ:
        return renderOrgan(buf, start, note);
    }
}

void addKick(Buffer& buf, std::size_t start, double velocity)
{
    Osc body(Wave::Sine);
    render(buf, start, 0.35, [&](double t) {
        // The pitch falls from 155 Hz towards 45 Hz, which gives the thump.
        const double f = 45 + 110 * std::exp(-t / 0.03);
        const double click = 0.4 * pluck(t, 0.0005, 0.001); // a beater's edge, never a bare step
        return (body.tick(f) * pluck(t, 0.001, 0.09) + click) * velocity;
    });
}

void addSnare(Buffer& buf, std::size_t start, double velocity, std::uint64_t seed)
{
    // The generator restarts with each hit, so equal seeds give identical noise; vary the seed for
    // hits that should differ.
    Noise noise(seed);
    Osc tone(Wave::Triangle);
    Svf bp;
    render(buf, start, 0.25, [&](double t) {
        const double n = bp.tick(noise.white(), 3500, 0.8).band;
        const double body = tone.tick(190 - 30 * t) * pluck(t, 0.001, 0.04);
        return (0.9 * n * pluck(t, 0.001, 0.06) + 0.5 * body) * velocity;
    });
}

void addHat(Buffer& buf, std::size_t start, double velocity, bool open, std::uint64_t seed)
{
    Noise noise(seed);
    Svf hp;
    const double tau = open ? 0.12 : 0.025;
    // After six time constants the level is down to about 0.25 percent, so the cut is not heard:
    // 0.72 s open, 0.15 s closed.
    render(buf, start, tau * 6, [&](double t) {
        const double n = hp.tick(noise.white(), 7000, 0.9).high;
        return n * pluck(t, 0.0005, tau) * velocity;
    });
}

void addTom(Buffer& buf, std::size_t start, double pitch, double velocity)
{
    Osc body(Wave::Sine);
    const double f0 = midiToHz(pitch);
    render(buf, start, 0.5, [&](double t) {
        // Starts half as high again as the note, a fifth above, and settles onto it.
        const double f = f0 * (1 + 0.5 * std::exp(-t / 0.04));
        return body.tick(f) * pluck(t, 0.002, 0.14) * velocity;
    });
}

} // namespace sfxgen
