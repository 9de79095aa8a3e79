/*
 * Echo and reverb built from feedback delay lines, and the wrap of a long rendering onto one loop.
 * The two effects return as many frames as they are given, so the input needs silence after its
 * last note for the echoes to ring into. foldLoop then lays that tail over the start.
 */
#include "tools/sfxgen/Effects.h"

#include <array>

namespace sfxgen {
namespace {

class Comb
{
public:
    explicit Comb(std::size_t size) : line_(size, 0.0f) {}
    float tick(float in, float feedback, float damp)
    {
        // Reading before writing makes the delay exactly one line length. The fed-back signal
        // passes a one-pole low-pass, so later echoes get duller.
        const float out = line_[pos_];
        store_ = out * (1 - damp) + store_ * damp;
        line_[pos_] = in + store_ * feedback;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float store_ = 0;
};

class AllPass
{
public:
    explicit AllPass(std::size_t size) : line_(size, 0.0f) {}
    float tick(float in)
    {
        // An impulse of 1 leaves as -1 at once, 1 after one line length and 0.5 after two.
        const float delayed = line_[pos_];
        line_[pos_] = in + delayed * 0.5f;
        pos_ = (pos_ + 1) % line_.size();
        return delayed - in;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

void reverbChannel(const std::vector<float>& in, std::vector<float>& out, std::size_t spread)
{
    // Unequal lengths keep the echoes from piling up on the same frames; `spread` makes the two
    // channels differ.
    std::array<Comb, 4> combs{Comb(1116 + spread), Comb(1188 + spread), Comb(1277 + spread),
                              Comb(1356 + spread)};
    std::array<AllPass, 2> passes{AllPass(556 + spread), AllPass(441 + spread)};
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float x = in[i] * 0.25f;
        float y = 0;
        for (Comb& c : combs) y += c.tick(x, 0.8f, 0.3f);
        for (AllPass& a : passes) y = a.tick(y);
        out[i] = y;
    }
}

} // namespace

Stereo pingPong(const Stereo& in, std::size_t delay, double feedback)
{
    Stereo out(in.left.size());
    const float fb = static_cast<float>(feedback);
    // Running forward keeps the reads at i - delay final, which needs a delay of at least 1.
    for (std::size_t i = delay; i < in.left.size(); ++i) {
        // Left echoes the mono input and the right's last echo; right echoes the left's.
        out.left[i] = 0.5f * (in.left[i - delay] + in.right[i - delay]) + fb * out.right[i - delay];
        out.right[i] = fb * out.left[i - delay];
    }
    return out;
}

Stereo reverb(const Stereo& in)
{
    Stereo out(in.left.size());
    reverbChannel(in.left, out.left, 0);
    reverbChannel(in.right, out.right, 23);
    return out;
}

Pcm foldLoop(const Stereo& in, std::size_t loop)
{
    Pcm pcm{2, std::vector<float>(loop * 2, 0.0f)};
    for (std::size_t i = 0; i < in.left.size(); ++i) {
        // A tail longer than the loop wraps more than once; `loop` must not be 0.
        const std::size_t j = i % loop;
        pcm.samples[2 * j] += in.left[i];
        pcm.samples[2 * j + 1] += in.right[i];
    }
    return pcm;
}

} // namespace sfxgen
