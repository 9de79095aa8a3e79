/*
 * Renders one of six looping tracks from a table of styles. makeTrack() picks a Style and turns
 * its tempo into a grid of frames, then each write function walks the bars and adds notes to its
 * own mono layers. mix() pans the layers, adds echo and reverb and folds what rings past the
 * loop's end onto its start. The layers must have their full length before mixing, and levelling
 * comes last because folding can raise the peak. Random choices come from generators seeded by the
 * style, so the number and order of draws shape the track.
 */
#include "tools/sfxgen/Music.h"

#include "tools/sfxgen/Effects.h"
#include "tools/sfxgen/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sfxgen {
namespace {

struct Chord
{
    int root; // semitones above the key note
    bool minor;
};

// None and Sparse are handled whole in the first switch of writeDrums() and skip the shared snares
// and fills. The other four swap their pattern for plain hats in breakdown phrases.
enum class Groove
{
    None,
    Pulse,
    Backbeat,
    HalfTime,
    Drive,
    Sparse
};
enum class BassLine
{
    Roots,
    Eighths,
    Octaves,
    Sixteenths,
    Syncopated
};
enum class Top
{
    BellArp,
    PluckArp,
    BrassStabs,
    PluckSixteenths
};

// Every entry has a multiple of 8 bars and four chords, so the loop ends on a complete phrase and
// a complete progression. At 44100 frames per second, 105 bpm gives 25200 frames per beat, and 40
// bars are 160 beats, about 91 seconds.
struct Style
{
    int bpm;                        // chosen so that a beat is a whole number of frames
    int bars;                       // length of the loop
    int key;                        // MIDI note of the key, around octave 3
    std::vector<Chord> progression; // one chord per bar, cycled
    Groove groove;
    BassLine bass;
    Top top;
    Patch chords; // patch holding the chords
    bool lead;    // a melody on the second half of every 16 bars
    // Seeds the lead motif directly and the drums with 1000 added, so a new value changes both.
    std::uint64_t seed;
};

// Track 1 is the calm menu theme, 2 to 6 the battle moods.
const Style kStyles[kTrackCount] = {
    // calm: D major, organ chords, slow bell arpeggio, no drums
    {84,
     32,
     50,
     {{0, false}, {7, false}, {9, true}, {5, false}},
     Groove::None,
     BassLine::Roots,
     Top::BellArp,
     Patch::Organ,
     true,
     11},
    // advance: A minor, driving bass, steady beat
    {120,
     48,
     45,
     {{0, true}, {8, false}, {3, false}, {10, false}},
     Groove::Drive,
     BassLine::Eighths,
     Top::PluckSixteenths,
     Patch::Pad,
     true,
     22},
    // siege: E minor, heavy half-time with brass
    {105,
     40,
     40,
     {{0, true}, {5, true}, {0, true}, {7, false}},
     Groove::HalfTime,
     BassLine::Octaves,
     Top::BrassStabs,
     Patch::Pad,
     false,
     33},
    // skirmish: D minor, fast
    {140,
     56,
     50,
     {{0, true}, {10, false}, {8, false}, {10, false}},
     Groove::Backbeat,
     BassLine::Sixteenths,
     Top::PluckArp,
     Patch::Pad,
     true,
     44},
    // assault: C minor, syncopated
    {126,
     48,
     48,
     {{0, true}, {8, false}, {5, true}, {7, false}},
     Groove::Pulse,
     BassLine::Syncopated,
     Top::BrassStabs,
     Patch::Brass,
     true,
     55},
    // tension: F# minor, sparse toms and a dark pad
    {90,
     32,
     42,
     {{0, true}, {8, false}, {0, true}, {1, false}},
     Groove::Sparse,
     BassLine::Eighths,
     Top::BellArp,
     Patch::Pad,
     false,
     66},
};

// The mono layers of a track before mixing.
struct Layers
{
    Buffer chords, bass, top, lead, kick, snare, hats, toms;
};

struct Grid
{
    std::size_t beat; // frames per beat
    // Start frame of a beat, with four beats to a bar and both arguments counted from 0. A
    // fraction of a frame is cut off. With 22050 frames per beat, at(2, 1.5) is 9.5 * 22050 =
    // 209475.
    std::size_t at(int bar, double beats) const
    {
        return static_cast<std::size_t>((bar * 4 + beats) * static_cast<double>(beat));
    }
    double seconds(double beats) const { return beats * static_cast<double>(beat) / kRate; }
};

// Root, third and fifth as MIDI notes; the progression repeats when the bars outrun it. With key
// 50 and the chord {9, true} the result is 59, 62, 66.
std::array<int, 3> triad(const Style& s, int bar)
{
    const Chord& c = s.progression[static_cast<std::size_t>(bar) % s.progression.size()];
    const int root = s.key + c.root;
    return {root, root + (c.minor ? 3 : 4), root + 7};
}

// Which layers play in a bar: every 8-bar phrase has a role in a 4-phrase cycle.
struct Arrangement
{
    // breakdown is true exactly when drums is false. Phrase 0 has drums but is not full, so it is
    // the plainer opening.
    bool drums, full, breakdown;
};

Arrangement arrangementOf(int bar)
{
    // Bar 20 is in phrase 2, the breakdown. Bar 40 is in phrase 5, which wraps to 1 and is full
    // again.
    const int phrase = (bar / 8) % 4;
    return {phrase != 2, phrase == 1 || phrase == 3, phrase == 2};
}

void writeChords(const Style& s, const Grid& g, Layers& out)
{
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto t = triad(s, bar);
        const double vel = arrangementOf(bar).breakdown ? 0.22 : 0.17;
        // Brass plays two short, louder hits per bar instead of one held chord.
        if (s.chords == Patch::Brass) {
            for (double beat : {0.0, 2.5})
                for (int p : t)
                    addNote(out.chords, g.at(bar, beat), {p + 12.0, g.seconds(0.9), vel * 1.3}, Patch::Brass);
            continue;
        }
        // Holding 3.9 of the 4 beats releases the chord just before the next bar's chord enters.
        for (int p : t) addNote(out.chords, g.at(bar, 0), {p + 12.0, g.seconds(3.9), vel}, s.chords);
    }
}

void writeBass(const Style& s, const Grid& g, Layers& out)
{
    for (int bar = 0; bar < s.bars; ++bar) {
        const double root = triad(s, bar)[0] - 12.0;
        const double fifth = root + 7;
        const bool soft = arrangementOf(bar).breakdown;
        const double v = soft ? 0.35 : 0.5;
        switch (s.bass) {
        case BassLine::Roots:
            addNote(out.bass, g.at(bar, 0), {root, g.seconds(2.8), v}, Patch::Bass);
            // The fifth is dropped an octave so it lands below the root: in the first bar of key
            // 50 the root is 38, the fifth 45, and this note is 33.
            addNote(out.bass, g.at(bar, 3), {fifth - 12, g.seconds(0.9), v * 0.8}, Patch::Bass);
            break;
        case BassLine::Eighths:
            for (int k = 0; k < 8; ++k)
                addNote(out.bass, g.at(bar, k * 0.5), {root, g.seconds(0.4), v * (k % 2 ? 0.75 : 1.0)},
                        Patch::Bass);
            break;
        case BassLine::Octaves:
            for (int k = 0; k < 4; ++k)
                addNote(out.bass, g.at(bar, k), {k % 2 ? root + 12 : root, g.seconds(0.8), v}, Patch::Bass);
            break;
        case BassLine::Sixteenths:
            // Notes on the beat get full level. Step 14 is beat 3.5, where the fifth leads into
            // the next bar.
            for (int k = 0; k < 16; ++k)
                addNote(out.bass, g.at(bar, k * 0.25),
                        {k == 14 ? fifth : root, g.seconds(0.2), v * (k % 4 ? 0.7 : 1.0)}, Patch::Bass);
            break;
        case BassLine::Syncopated:
            // Comparing with == is exact here, since b is a copy of the same literal and 2.5 has
            // an exact binary form.
            for (double b : {0.0, 0.75, 1.5, 2.5, 3.0, 3.5})
                addNote(out.bass, g.at(bar, b), {b == 2.5 ? fifth : root, g.seconds(0.35), v}, Patch::Bass);
            break;
        }
    }
}

void writeTop(const Style& s, const Grid& g, Layers& out)
{
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto t = triad(s, bar);
        // Chord tones over two octaves in rising order, so an index step moves to the neighbouring
        // chord tone whatever the chord is. Indexes must stay within 0 to 5.
        const int ladder[] = {t[0] + 12, t[1] + 12, t[2] + 12, t[0] + 24, t[1] + 24, t[2] + 24};
        const bool quiet = !arrangementOf(bar).full;
        switch (s.top) {
        case Top::BellArp:
            for (int k = 0; k < 8; ++k) {
                const int idx[] = {0, 2, 4, 3, 1, 3, 2, 4};
                addNote(out.top, g.at(bar, k * 0.5),
                        {double(ladder[idx[k]]), g.seconds(0.3), quiet ? 0.12 : 0.16}, Patch::Bell);
            }
            break;
        case Top::PluckArp:
        case Top::PluckSixteenths: {
            const int steps = s.top == Top::PluckArp ? 8 : 16;
            for (int k = 0; k < steps; ++k) {
                // Climbs and comes back without repeating the turning points: k = 0 to 6 gives 0,
                // 1, 2, 3, 2, 1, 0. The six-step figure does not divide the bar evenly, yet it
                // restarts with each bar.
                const int idx = (k % 6 < 4) ? k % 6 : 6 - k % 6;
                addNote(out.top, g.at(bar, k * 4.0 / steps),
                        {double(ladder[idx]), g.seconds(2.0 / steps), quiet ? 0.12 : 0.18}, Patch::Pluck);
            }
            break;
        }
        case Top::BrassStabs:
            for (double b : {0.5, 1.5, 2.75})
                for (int p : t)
                    addNote(out.top, g.at(bar, b), {p + 12.0, g.seconds(0.3), quiet ? 0.1 : 0.15},
                            Patch::Brass);
            break;
        }
    }
}

// A two-bar rhythm of eighths with steps along the chord-tone ladder, drawn once per track.
void writeLead(const Style& s, const Grid& g, Layers& out)
{
    if (!s.lead) return;
    Noise rng(s.seed);
    std::array<int, 16> motif{};
    int pos = 3;
    for (int& step : motif) {
        // A rest leaves pos alone, so the next note moves on from the last pitch drawn.
        if (rng.uniform() < 0.3) {
            step = -1;
            continue;
        }
        // The limit 6 is the last index of the seven-note ladder below; a longer or shorter ladder
        // needs this range changed too.
        pos = std::clamp(pos + rng.below(5) - 2, 0, 6);
        step = pos;
    }
    // Overrides the draw so the motif always opens with a note, the chord's fifth, and never with
    // a rest.
    motif[0] = 2;
    for (int bar = 0; bar < s.bars; ++bar) {
        if (!arrangementOf(bar).full) continue;
        const auto t = triad(s, bar);
        const int ladder[] = {t[0] + 12, t[1] + 12, t[2] + 12, t[0] + 24, t[1] + 24, t[2] + 24, t[0] + 36};
        for (int k = 0; k < 8; ++k) {
            // Even bars play the first eight steps and odd bars the last eight; the pitches follow
            // the bar's own chord.
            const int step = motif[static_cast<std::size_t>((bar % 2) * 8 + k)];
            if (step < 0) continue;
            // A note followed by a rest is held through most of it. The check stops at the bar
            // line, so the eighth step is always short.
            const double held =
                (k + 1 < 8 && motif[static_cast<std::size_t>((bar % 2) * 8 + k + 1)] < 0) ? 0.9 : 0.42;
            addNote(out.lead, g.at(bar, k * 0.5), {double(ladder[step]), g.seconds(held), 0.16}, Patch::Lead);
        }
    }
}

void writeDrums(const Style& s, const Grid& g, Layers& out)
{
    // Hats and snares draw from this one generator in playing order, so adding or removing a hit
    // changes the sound of those after it.
    Noise rng(s.seed + 1000);
    auto hat = [&](int bar, double b, double v, bool open) {
        // Two draws: named, so every compiler takes them in the same order.
        const std::uint64_t seed = rng.next();
        addHat(out.hats, g.at(bar, b), v * (0.85 + 0.15 * rng.uniform()), open, seed);
    };
    for (int bar = 0; bar < s.bars; ++bar) {
        const Arrangement a = arrangementOf(bar);
        // The last bar of each 8-bar phrase.
        const bool fill = bar % 8 == 7;
        switch (s.groove) {
        case Groove::None:
            // This continue, like the one for Sparse, moves on to the next bar, not just out of
            // the switch.
            if (a.full)
                for (int k = 0; k < 8; ++k) hat(bar, k * 0.5, k % 2 ? 0.05 : 0.08, false);
            continue;
        case Groove::Sparse:
            addTom(out.toms, g.at(bar, 0), 40, 0.5);
            if (a.drums) addTom(out.toms, g.at(bar, 2.5), 45, 0.35);
            for (int k = 0; k < 4; ++k) hat(bar, k + 0.5, 0.08, false);
            if (a.full) addSnare(out.snare, g.at(bar, 3), 0.3, rng.next());
            continue;
        default:
            break;
        }
        // In a breakdown only soft hats remain, and a single kick in the last bar announces the
        // returning beat.
        if (!a.drums) {
            for (int k = 0; k < 8; ++k) hat(bar, k * 0.5, 0.08, false);
            if (fill) addKick(out.kick, g.at(bar, 3), 0.6);
            continue;
        }
        switch (s.groove) {
        case Groove::Drive:
            for (int k = 0; k < 4; ++k) addKick(out.kick, g.at(bar, k), 0.8);
            for (int k = 0; k < 4; ++k) hat(bar, k + 0.5, 0.16, k == 3);
            break;
        case Groove::Backbeat:
            for (double b : {0.0, 1.5, 2.0, 2.75}) addKick(out.kick, g.at(bar, b), 0.8);
            for (int k = 0; k < 8; ++k) hat(bar, k * 0.5, k % 2 ? 0.1 : 0.15, false);
            break;
        case Groove::HalfTime:
            for (double b : {0.0, 0.75, 2.5}) addKick(out.kick, g.at(bar, b), 0.9);
            for (int k = 0; k < 4; ++k) hat(bar, k, 0.12, false);
            break;
        case Groove::Pulse:
            for (double b : {0.0, 1.0, 1.75, 2.5, 3.0}) addKick(out.kick, g.at(bar, b), 0.75);
            for (int k = 0; k < 8; ++k) hat(bar, k * 0.5, k % 2 ? 0.15 : 0.08, k == 7);
            break;
        default:
            break;
        }
        // Half time has one snare, on beat 2; the others have two, on beats 1 and 3. In a fill bar
        // the snare on beat 3 gives way to the toms.
        const bool halfTime = s.groove == Groove::HalfTime;
        for (double b : halfTime ? std::vector<double>{2.0} : std::vector<double>{1.0, 3.0})
            if (!(fill && b == 3.0)) addSnare(out.snare, g.at(bar, b), 0.55, rng.next());
        // Four sixteenths from beat 3 with falling pitches 50, 47, 44, 41.
        if (fill)
            for (int k = 0; k < 4; ++k) addTom(out.toms, g.at(bar, 3 + k * 0.25), 50 - 3 * k, 0.45);
    }
}

Pcm mix(const Layers& in, std::size_t loop, std::size_t total, const Grid& g)
{
    // send collects what goes to the effects. It is kept apart from dry so each layer can have its
    // own amount of reverb.
    Stereo dry(total), send(total);
    auto put = [&](const Buffer& b, double gain, double pan, double reverb) {
        // Equal-power panning: pan -1 to 1 maps to an angle of 0 to 90 degrees, so the squares of
        // l and r add up to gain squared. At pan 0 both sides get about 0.707 of the gain.
        const double l = gain * std::cos((pan + 1) * kPi / 4), r = gain * std::sin((pan + 1) * kPi / 4);
        for (std::size_t i = 0; i < total && i < b.size(); ++i) {
            dry.left[i] += static_cast<float>(b[i] * l);
            dry.right[i] += static_cast<float>(b[i] * r);
            send.left[i] += static_cast<float>(b[i] * l * reverb);
            send.right[i] += static_cast<float>(b[i] * r * reverb);
        }
    };
    put(in.chords, 0.8, -0.25, 0.5);
    put(in.chords, 0.5, 0.35, 0.2); // second, wider placement of the chords
    // Bass and kick send nothing to the effects, which keeps the low end dry and centred.
    put(in.bass, 0.9, 0.0, 0.0);
    put(in.top, 0.7, -0.4, 0.45);
    put(in.lead, 0.6, 0.2, 0.4);
    put(in.kick, 0.9, 0.0, 0.0);
    put(in.snare, 0.55, 0.05, 0.35);
    put(in.hats, 0.35, 0.45, 0.1);
    put(in.toms, 0.7, -0.15, 0.3);

    // A delay of three quarters of a beat makes the repeats fall between the beats. Echo and
    // reverb both read the same send, so neither feeds the other.
    Stereo echo = pingPong(send, static_cast<std::size_t>(0.75 * static_cast<double>(g.beat)), 0.35);
    Stereo room = reverb(send);
    for (std::size_t i = 0; i < total; ++i) {
        dry.left[i] += 0.3f * echo.left[i] + 0.5f * room.left[i];
        dry.right[i] += 0.3f * echo.right[i] + 0.5f * room.right[i];
    }
    // Must follow the effects, so that their tails are folded onto the start along with the notes.
    return foldLoop(dry, loop);
}

} // namespace

std::string trackId(int number)
{
    return "Ombrel Games " + std::to_string(number) + " master";
}

Pcm makeTrack(int number)
{
    // Numbers outside 1 to 6 get the nearest track, whereas trackId() uses the number as given.
    const Style& s = kStyles[std::clamp(number, 1, kTrackCount) - 1];
    const Grid g{static_cast<std::size_t>(60 * kRate / s.bpm)};
    const std::size_t loop = g.at(s.bars, 0);
    const std::size_t total = loop + static_cast<std::size_t>(6 * kRate); // room for every tail
    Layers layers;
    for (Buffer* b : {&layers.chords, &layers.bass, &layers.top, &layers.lead, &layers.kick, &layers.snare,
                      &layers.hats, &layers.toms})
        b->assign(total, 0.0f);
    writeChords(s, g, layers);
    writeBass(s, g, layers);
    writeTop(s, g, layers);
    writeLead(s, g, layers);
    writeDrums(s, g, layers);
    Pcm pcm = mix(layers, loop, total, g);
    // Start the file a 32nd note before the downbeat, so the join lies between note onsets and
    // the first downbeat lands just after the fade-in begins.
    const std::size_t lead = 2 * (g.beat / 8);
    // The factor 2 keeps the shift at whole stereo frames; an odd shift would swap left and right.
    // With 22050 frames per beat, 2756 frames or 5512 samples move from the end to the front. The
    // loop is already closed, so turning it adds no step.
    std::rotate(pcm.samples.begin(), pcm.samples.end() - static_cast<long>(lead), pcm.samples.end());
    normalise(pcm, -2.0);
    return pcm;
}

} // namespace sfxgen
