/*
 * Synthesises the short mono effect clips from oscillators, filtered noise and instrument notes. A
 * builder fills a buffer either sample by sample through synth() or by placing notes and hits at
 * start times, and some do both. finish() then sets the length, fades the end and levels the clip,
 * so builders need not keep their sums within full scale. makeSounds() runs the builders in a
 * fixed order and returns the clips. Noise seeds are fixed and differ between clips.
 */
#include "tools/sfxgen/Sounds.h"

#include "tools/sfxgen/Instruments.h"

#include <cmath>
#include <functional>

namespace sfxgen {
namespace {

constexpr double kEffectPeakDb = -2.5; // leaves room for the codec's overshoot on noisy blasts

// Cuts off a fraction of a frame: at 44100 frames per second, 0.008 s is 352 frames.
std::size_t at(double seconds)
{
    return static_cast<std::size_t>(seconds * kRate);
}

// Renders `seconds` of a per-sample function of time.
Buffer synth(double seconds, const std::function<double(double)>& f)
{
    Buffer buf(at(seconds));
    // Calls f once per sample in time order. The lambdas passed in keep oscillator and filter
    // state between calls, so skipping, repeating or reordering samples would change the sound.
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<float>(f(double(i) / kRate));
    return buf;
}

// Cuts the buffer to `seconds` with a short fade so no clip ends on a step.
Clip finish(std::string id, Buffer buf, double seconds)
{
    // Cuts a longer buffer or pads a shorter one with silence. The rifle burst, for instance, ends
    // at 0.15 + 0.12 = 0.27 s and is padded to 0.32 s.
    buf.resize(at(seconds), 0.0f);
    const std::size_t fade = std::min<std::size_t>(buf.size(), at(0.008));
    // Works backwards from the end: i = 0 sets the last sample to exactly 0, and the factor
    // approaches 1 at the start of the fade. An empty buffer skips the loop.
    for (std::size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(double(i) / fade);
    Clip clip{std::move(id), Pcm{1, std::move(buf)}};
    // Comes after the cut and fade, so the peak is taken from what the clip really contains.
    normalise(clip.pcm, kEffectPeakDb);
    return clip;
}

// A short tone plus a burst of filtered noise at the onset. variant must be 0 to 2, as it indexes
// the pitch and id tables.
Clip click(int variant)
{
    const double pitch[] = {1850, 1250, 2600};
    const double f0 = pitch[variant];
    Osc tone(Wave::Sine), over(Wave::Sine);
    Noise noise(100 + variant);
    Svf bp;
    Buffer buf = synth(0.07, [&](double t) {
        // Only variant 1 glides, from 1250 Hz down to 937.5 Hz over the first 20 ms, and then
        // holds.
        const double drop = variant == 1 ? 1 - 0.25 * std::min(1.0, t / 0.02) : 1.0;
        const double body = tone.tick(f0 * drop) + (variant == 2 ? 0.5 * over.tick(f0 * 1.5) : 0.0);
        const double tick = bp.tick(noise.white(), 4500, 1.5).band * pluck(t, 0.0003, 0.002);
        return body * pluck(t, 0.0008, 0.009 + 0.003 * variant) + 0.8 * tick;
    });
    const char* ids[] = {"ui_button_simple_click_01", "ui_button_simple_click_02",
                         "ui_button_simple_click_03"};
    return finish(ids[variant], std::move(buf), 0.07);
}

// Five blasts of one family, each with its own weight: a deep boom, a crackling burst, a long
// rumble, a metallic clang, scattering debris.
Clip explosion(int n)
{
    struct Character
    {
        double boom, rumble, crackle, clang;
    };
    const Character kinds[] = {
        {1.3, 2.0, 0, 0}, {0.6, 1.5, 1.0, 0}, {0.9, 3.5, 0, 0}, {0.5, 1.2, 0, 1.0}, {0.9, 2.5, 1.6, 0}};
    // n runs from 1 to 5; anything else would read outside the table.
    const Character& k = kinds[n - 1];
    // A higher number lasts longer and sounds darker: n = 1 gives 1.06 s and a top of 5400 Hz, n =
    // 5 gives 1.7 s and 3000 Hz.
    const double length = 0.9 + 0.16 * n;
    const double tau = 0.18 + 0.06 * n;
    const double top = 6000 - 600 * n;
    // Sparks have their own generator, so the crackle's draws do not disturb the noise behind the
    // blast.
    Noise noise(200 + n), sparks(300 + n);
    Svf lp, low, ring;
    Osc thump(Wave::Sine);
    Buffer buf = synth(length, [&](double t) {
        const double cutoff = 150 + top * std::exp(-t / (0.12 + 0.03 * n));
        // Drawn once per sample and shared by the three filters below, so roar, rumble and clang
        // are shaped from the same noise.
        const double white = noise.white();
        const double roar = lp.tick(white, cutoff, 0.9).low * pluck(t, 0.003, tau);
        const double rumble = low.tick(white, 90, 1.0).low * k.rumble * pluck(t, 0.02, tau * 1.8);
        // The pitch drops from 128 Hz towards 38 Hz, which gives the thump its punch.
        const double boom = thump.tick(38 + 90 * std::exp(-t / 0.07)) * pluck(t, 0.001, 0.16);
        const double clang = ring.tick(white, 820, 14).band * k.clang * pluck(t, 0.002, 0.3);
        double crackle = 0; // sparse hot samples, thinning out
        if (k.crackle > 0 && t > 0.005 && t < 0.7 && sparks.uniform() < 0.004)
            crackle = sparks.white() * k.crackle * (0.7 - t);
        // tanh rounds off the loud opening smoothly and keeps the result between -1 and 1, however
        // many parts add up.
        return std::tanh(1.6 * (roar + rumble + 0.9 * k.boom * boom + clang + crackle));
    });
    return finish("explosion" + std::to_string(n), std::move(buf), length);
}

// Voices 1-4 are groans (a gliding buzz through two vowel formants); 5-7 are a machine's
// failing whine (FM bleep falling away).
Clip dying(int n)
{
    const std::string id = "dying" + std::to_string(n);
    if (n <= 4) {
        // Entry 0 is a filler so that n can be used as the index directly.
        const double f0[] = {0, 210, 150, 280, 120};
        const double formant1[] = {0, 700, 500, 800, 450};
        const double formant2[] = {0, 1150, 900, 1250, 800};
        const double length = 0.45 + 0.08 * n;
        Osc buzz(Wave::Saw), vib(Wave::Sine);
        Svf fa, fb;
        Noise breath(400 + n);
        Buffer buf = synth(length, [&](double t) {
            const double glide = std::exp(-t * (1.2 + 0.3 * n));
            // Starts at f0 and sinks towards 0.55 of it, faster for higher n, with a 3 percent
            // vibrato on top.
            const double f = f0[n] * (0.55 + 0.45 * glide) * (1 + 0.03 * vib.tick(7 + n));
            const double src = buzz.tick(f) + 0.15 * breath.white();
            const double voice = fa.tick(src, formant1[n], 6).band + 0.6 * fb.tick(src, formant2[n], 6).band;
            // Rises over 15 ms and reaches zero at the clip's end. The max keeps the base of pow
            // from going negative, which would give NaN.
            const double env = std::min(1.0, t / 0.015) * std::pow(std::max(0.0, 1 - t / length), 1.5);
            return voice * env;
        });
        return finish(id, std::move(buf), length);
    }
    const double f0[] = {0, 0, 0, 0, 0, 1400, 900, 2000};
    const double length = 0.35 + 0.1 * (n - 4);
    Osc car(Wave::Sine), mod(Wave::Sine);
    Buffer buf = synth(length, [&](double t) {
        // The exponent simplifies to -t * n. For n = 5 the pitch falls from 1400 Hz to about 148
        // Hz at the end of its 0.45 s.
        const double f = f0[n] * std::exp(-t * (4 + n - 4));
        // The modulator follows the falling pitch in both rate and depth, so the timbre keeps its
        // character as the sound drops.
        const double m = mod.tick(f * (n == 6 ? 0.5 : 1.5)) * f * 1.5;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / (length * 0.4));
        return car.tick(f + m) * env;
    });
    return finish(id, std::move(buf), length);
}

Clip shooting(int n)
{
    const std::string id = "shooting" + std::to_string(n);
    Noise noise(500 + n);
    if (n == 2) { // rifle burst: three cracks
        Buffer buf;
        for (int shot = 0; shot < 3; ++shot) {
            // A new filter and oscillator per shot give each crack the same clean start, while the
            // noise generator runs on and makes the cracks differ.
            Svf bp;
            Osc low(Wave::Sine);
            // Shots start 75 ms apart but last 120 ms, so they overlap and are added together.
            // Their levels are 1, 0.85 and 0.7.
            const std::size_t start = at(0.075 * shot);
            for (std::size_t i = 0; i < at(0.12); ++i) {
                const double t = double(i) / kRate;
                const double crack = bp.tick(noise.white(), 2200, 1.2).band * pluck(t, 0.0005, 0.02);
                const double body = low.tick(130 * (1 + std::exp(-t / 0.01))) * pluck(t, 0.001, 0.025);
                addAt(buf, start + i, (1.4 * crack + 0.6 * body) * (1 - 0.15 * shot));
            }
        }
        return finish(id, std::move(buf), 0.32);
    }
    if (n == 3) { // energy bolt: a square falling in pitch
        Osc sq(Wave::Square);
        Svf lp;
        Buffer buf = synth(0.22, [&](double t) {
            const double f = 300 + 1600 * std::exp(-t / 0.035);
            const double zap = lp.tick(sq.tick(f), 3000, 0.8).low;
            return (zap + 0.3 * noise.white() * pluck(t, 0.0005, 0.006)) * pluck(t, 0.001, 0.06);
        });
        return finish(id, std::move(buf), 0.22);
    }
    // n == 4, cannon: a low boom with a sharp edge
    Svf bp, lp;
    // The edge and the tail each draw their own noise value per sample, so the two are not copies
    // of one another.
    Osc boom(Wave::Sine);
    Buffer buf = synth(0.45, [&](double t) {
        const double crack = bp.tick(noise.white(), 1200, 0.9).band * pluck(t, 0.0005, 0.03);
        const double tail = lp.tick(noise.white(), 600, 0.8).low * pluck(t, 0.002, 0.1);
        const double body = boom.tick(55 + 80 * std::exp(-t / 0.03)) * pluck(t, 0.001, 0.12);
        return std::tanh(1.5 * (crack + tail + body));
    });
    return finish(id, std::move(buf), 0.45);
}

Clip upgrade()
{
    Buffer buf;
    const double notes[] = {72, 76, 79, 84, 88};
    // A rising C major arpeggio, each note louder than the one before. The fifth starts at 4 *
    // 0.065 = 0.26 s, together with the plucked note below.
    for (int k = 0; k < 5; ++k) addNote(buf, at(0.065 * k), {notes[k], 0.08, 0.5 + 0.1 * k}, Patch::Bell);
    addNote(buf, at(0.26), {84, 0.3, 0.35}, Patch::Pluck);
    return finish("infantry_upgrade", std::move(buf), 1.1);
}

// A bridge links with a rising two-note chime over a swelling whoosh; unlinking reverses it.
Clip bridge(bool on)
{
    Noise noise(on ? 601 : 602);
    Svf bp;
    const double length = 0.75;
    Buffer buf = synth(length, [&](double t) {
        // u runs from 0 to 1 when linking and from 1 to 0 when unlinking, so the filter sweeps
        // from 400 up to 3400 Hz or back down.
        const double u = on ? t / length : 1 - t / length;
        const double sweep = bp.tick(noise.white(), 400 + 3000 * u * u, 2.5).band;
        // Half a sine wave over the clip: the whoosh starts and ends at zero and is loudest in the
        // middle.
        return 0.5 * sweep * std::sin(kPi * t / length);
    });
    // The two notes are a fifth apart, and swapping them turns the rising chime into a falling
    // one.
    const double a = on ? 67 : 74, b = on ? 74 : 67;
    addNote(buf, at(0.02), {a, 0.1, 0.5}, Patch::Bell);
    addNote(buf, at(0.16), {b, 0.2, 0.6}, Patch::Bell);
    return finish(on ? "bridge_on" : "bridge_off", std::move(buf), length);
}

// An n of 1 gives the brass call; any other value gives the bell version.
Clip winTrue(int n)
{
    Buffer buf;
    if (n == 1) { // brass call: C-E-G, then a held C major
        const double call[] = {72, 76, 79};
        for (int k = 0; k < 3; ++k) addNote(buf, at(0.12 * k), {call[k], 0.09, 0.7}, Patch::Brass);
        for (double p : {72.0, 76.0, 79.0, 84.0}) addNote(buf, at(0.38), {p, 0.8, 0.45}, Patch::Brass);
        addNote(buf, at(0.38), {48, 0.8, 0.6}, Patch::Bass);
        addKick(buf, at(0.38), 0.6);
        return finish("win_true1", std::move(buf), 1.75);
    }
    // bells climbing G-C-E-G, then an F-to-C cadence
    const double run[] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k) addNote(buf, at(0.09 * k), {run[k], 0.08, 0.6}, Patch::Bell);
    for (double p : {65.0, 69.0, 72.0}) addNote(buf, at(0.42), {p, 0.25, 0.35}, Patch::Brass);
    for (double p : {64.0, 67.0, 72.0, 79.0}) addNote(buf, at(0.72), {p, 0.6, 0.4}, Patch::Brass);
    addNote(buf, at(0.72), {84, 0.3, 0.4}, Patch::Bell);
    return finish("win_true2", std::move(buf), 1.8);
}

Clip winFalse()
{
    // A falling minor line over a sinking bass, ending on a dull low chord.
    Buffer buf;
    const double line[] = {67, 65, 63, 62};
    for (int k = 0; k < 4; ++k) addNote(buf, at(0.22 * k), {line[k], 0.18, 0.55}, Patch::Lead);
    for (double p : {48.0, 51.0, 55.0}) addNote(buf, at(0.9), {p, 0.55, 0.4}, Patch::Organ);
    // The first bass note lasts 0.8 s, so its held part is over before the next one, a fifth
    // lower, enters with the chord at 0.9 s.
    addNote(buf, at(0.0), {43, 0.8, 0.5}, Patch::Bass);
    addNote(buf, at(0.9), {36, 0.55, 0.6}, Patch::Bass);
    return finish("win_false", std::move(buf), 1.85);
}

} // namespace

std::vector<Clip> makeSounds()
{
    std::vector<Clip> clips;
    clips.push_back(bridge(true));
    clips.push_back(bridge(false));
    for (int v = 0; v < 3; ++v) clips.push_back(click(v));
    // These loop bounds match the tables and branches inside the builders, which do not check n
    // themselves; shooting starts at 2.
    for (int n = 1; n <= 5; ++n) clips.push_back(explosion(n));
    for (int n = 1; n <= 7; ++n) clips.push_back(dying(n));
    for (int n = 2; n <= 4; ++n) clips.push_back(shooting(n));
    clips.push_back(upgrade());
    clips.push_back(winTrue(1));
    clips.push_back(winTrue(2));
    clips.push_back(winFalse());
    return clips;
}

} // namespace sfxgen
