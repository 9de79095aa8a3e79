/*
 * Drives sprites through playback by hand-fed milliseconds and compares frame numbers, playing
 * state and captured pixels with values worked out beforehand. The sprite tests share one tiny
 * sheet and a pair of sequences, one finite and one looping without end, and call advance()
 * themselves. The last test hands that job to an animator attached to a runtime, so time arrives
 * through the runtime's steps instead.
 */
#include "engine/display/Sprite.h"

#include "engine/media/Capture.h"
#include "engine/media/SpriteAnimator.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

using testsupport::at;
using testsupport::RGBA;

namespace {

// Four 1x1 frames in a row (red, green, blue, white), each trimmed out of a 4x3 frame.
std::shared_ptr<engine::ImageSheet> fourFrames()
{
    auto pixels = std::make_shared<engine::PixelImage>(4, 1);
    const RGBA colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<engine::SheetFrame> frames;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) pixels->pixel(i, 0)[k] = static_cast<std::uint8_t>(colours[i][k]);
        // Each region is the single pixel at (i, 0), placed at (2, 1) inside a 4x3 source, so a
        // sprite measures 4x3 while just one of its pixels can be opaque.
        frames.push_back({i, 0, 1, 1, 2, 1, 4, 3});
    }
    return std::make_shared<engine::ImageSheet>(pixels, frames);
}

// The numbers are first sheet frame, frame count, milliseconds per pass and loop count, where 0
// means no end. Two frames in 80 ms give 40 ms a frame; "endless" starts at sheet frame 3, so its
// frame 2 is sheet frame 4.
engine::SequenceList twoSequences(int onceLoops = 1)
{
    return std::make_shared<std::vector<engine::SpriteSequence>>(
        std::vector<engine::SpriteSequence>{{"once", 1, 2, 80, onceLoops}, {"endless", 3, 2, 80, 0}});
}

TEST(SpriteTest, OneShotSequenceEndsOnItsLastFrameAndPlayRestartsIt)
{
    engine::Sprite sprite(fourFrames(), twoSequences());
    EXPECT_EQ(sprite.sequence(), "once");
    EXPECT_FALSE(sprite.isPlaying()) << "a new sprite waits for play()";
    sprite.play();
    sprite.advance(39.9);
    EXPECT_EQ(sprite.frame(), 1);
    // The elapsed time is now 40.1 ms, just over the 40 ms boundary between the two frames.
    sprite.advance(0.2);
    EXPECT_EQ(sprite.frame(), 2);
    EXPECT_TRUE(sprite.isPlaying());
    sprite.advance(40);
    EXPECT_FALSE(sprite.isPlaying());
    EXPECT_TRUE(sprite.hasEnded());
    EXPECT_EQ(sprite.frame(), 2);
    EXPECT_EQ(sprite.sheetFrame(), 2);
    sprite.play();
    EXPECT_TRUE(sprite.isPlaying());
    EXPECT_EQ(sprite.frame(), 1);

    engine::Sprite twice(fourFrames(), twoSequences(2));
    twice.play();
    // Two passes last 160 ms, so 120 ms falls in the middle of the second and the next 40 ms reach
    // the end exactly.
    twice.advance(120);
    EXPECT_TRUE(twice.isPlaying()) << "the second pass is still running";
    twice.advance(40);
    EXPECT_TRUE(twice.hasEnded());
}

TEST(SpriteTest, EndlessSequencesPauseSetFrameAndTimeScale)
{
    engine::Sprite sprite(fourFrames(), twoSequences());
    EXPECT_FALSE(sprite.setSequence("nope"));
    EXPECT_EQ(sprite.sequence(), "once");
    ASSERT_TRUE(sprite.setSequence("endless"));
    sprite.play();
    // 100000 ms is exactly 1250 passes of 80 ms, which lands on the sequence's first frame, sheet
    // frame 3.
    sprite.advance(100000);
    EXPECT_TRUE(sprite.isPlaying());
    EXPECT_EQ(sprite.sheetFrame(), 3);
    sprite.timeScale = 0.5;
    sprite.advance(80);
    EXPECT_EQ(sprite.frame(), 2) << "80 ms at half speed is one frame";
    sprite.pause();
    sprite.advance(1000);
    EXPECT_EQ(sprite.frame(), 2);
    sprite.setFrame(1);
    EXPECT_EQ(sprite.frame(), 1);
    EXPECT_FALSE(sprite.isPlaying()) << "setFrame keeps a paused sprite paused";
    sprite.setFrame(99);
    EXPECT_EQ(sprite.frame(), 2) << "clamped to the sequence";
}

TEST(SpriteTest, StandInShowsNothingAndCountsAsEnded)
{
    engine::Sprite standIn(nullptr, nullptr);
    standIn.play();
    standIn.advance(100);
    EXPECT_FALSE(standIn.isPlaying());
    EXPECT_TRUE(standIn.hasEnded());
    EXPECT_EQ(standIn.sequence(), "");
    EXPECT_EQ(standIn.width(), 0);

    // Frame data without its image: the timing runs, nothing is drawn.
    engine::Sprite blind(std::make_shared<engine::ImageSheet>(nullptr, fourFrames()->frames()),
                         twoSequences());
    blind.play();
    blind.advance(80);
    EXPECT_TRUE(blind.hasEnded());
    EXPECT_EQ(blind.width(), 4);
    auto pixels = engine::captureObject(blind);
    ASSERT_TRUE(pixels);
    // (2, 1) is the one place where this frame would have a pixel, so a zero alpha there shows
    // that nothing was drawn, although the size still comes from the frame data.
    EXPECT_EQ(at(*pixels, 2, 1)[3], 0);
}

TEST(SpriteTest, DrawsTheTrimmedFrameAtItsSourceOffset)
{
    auto sprite = std::make_shared<engine::Sprite>(fourFrames(), twoSequences());
    sprite->setSequence("endless");
    sprite->setFrame(2); // white
    auto pixels = engine::captureObject(*sprite);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width(), 4);
    ASSERT_EQ(pixels->height(), 3);
    EXPECT_EQ(at(*pixels, 2, 1), (RGBA{255, 255, 255, 255}));
    // These points are a corner and the four neighbours of the drawn pixel, so an offset wrong by
    // one or a stretched frame shows up here.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {3, 1}, {2, 0}, {2, 2}})
        EXPECT_EQ(at(*pixels, x, y)[3], 0) << x << "," << y;
}

TEST(SpriteAnimatorTest, AdvancesByTheRuntimesFrameTimeAndDropsRemovedSprites)
{
    engine::Runtime rt(std::make_shared<engine::VirtualClock>());
    engine::SpriteAnimator animator;
    animator.attach(rt);
    // 16 frames of 40 ms: one pass of 640 ms.
    auto seq = std::make_shared<std::vector<engine::SpriteSequence>>(
        std::vector<engine::SpriteSequence>{{"ice_off", 1, 16, 640, 1}});
    auto sheet = std::make_shared<engine::ImageSheet>(nullptr, std::vector<engine::SheetFrame>(16));
    auto sprite = rt.stage().add<engine::Sprite>(sheet, seq);
    auto gone = rt.stage().add<engine::Sprite>(sheet, seq);
    animator.track(sprite);
    animator.track(gone);
    sprite->play();
    gone->play();
    gone->removeSelf();
    for (int i = 0; i < 15; ++i) rt.step();
    EXPECT_TRUE(sprite->isPlaying()) << "15 frames of 1000/24 ms are 625 ms";
    // 625 ms divided by 40 ms is 15.6, so the sixteenth and last frame is showing; one more step
    // makes about 667 ms, past the 640 ms pass.
    EXPECT_EQ(sprite->frame(), 16);
    rt.step();
    EXPECT_TRUE(sprite->hasEnded());
    EXPECT_EQ(animator.tracked(), 1u);
    // The local handle keeps the removed sprite alive, so its frame can still be read after the
    // animator has let go of it.
    EXPECT_EQ(gone->frame(), 1) << "a removed sprite is not advanced";
}

} // namespace
