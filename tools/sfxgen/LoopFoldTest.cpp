// The fold that makes a music rendering loop: what rings past the loop's end must continue at
// its start, or every repeat cuts the notes and echoes off with a click.
#include "tools/sfxgen/Effects.h"

#include <cmath>
#include <gtest/gtest.h>

namespace sfxgen {
namespace {

TEST(LoopFold, NoteRingingPastTheEndContinuesAtTheStart)
{
    const std::size_t loop = 4410, tail = 2000, onset = 4000;
    Stereo in(loop + tail);
    for (std::size_t i = onset; i < loop + tail; ++i) {
        const double t = double(i - onset) / kRate;
        in.left[i] = static_cast<float>(0.8 * std::sin(2 * kPi * 440 * t) * std::exp(-t / 0.02));
        in.right[i] = -in.left[i];
    }
    const Pcm out = foldLoop(in, loop);
    ASSERT_EQ(out.channels, 2);
    ASSERT_EQ(out.frames(), loop);

    // Played twice in a row, the fold must equal the tone rendered without a cut.
    double worst = 0;
    for (std::size_t i = onset; i < loop + tail; ++i) {
        const std::size_t j = i % loop;
        worst = std::max(worst, std::fabs(double(out.samples[2 * j]) - in.left[i]));
        worst = std::max(worst, std::fabs(double(out.samples[2 * j + 1]) - in.right[i]));
    }
    EXPECT_LT(worst, 1e-6);
    // The silent stretch before the onset stays silent beyond the folded tail.
    EXPECT_EQ(out.samples[2 * (tail + 10)], 0.0f);
}

TEST(LoopFold, EchoesOfTheLastBeatWrapOntoTheFirst)
{
    const std::size_t loop = 8000, delay = 1500;
    Stereo in(loop + 6 * delay);
    in.left[loop - 10] = 1.0f; // a click just before the end
    const Stereo echo = pingPong(in, delay, 0.5);
    const Pcm out = foldLoop(echo, loop);
    // First echo (left and right mixed into the left line) lands delay - 10 frames into the
    // loop, the bounce to the right one delay later.
    EXPECT_FLOAT_EQ(out.samples[2 * (delay - 10)], 0.5f);
    EXPECT_FLOAT_EQ(out.samples[2 * (2 * delay - 10) + 1], 0.25f);
}

} // namespace
} // namespace sfxgen
