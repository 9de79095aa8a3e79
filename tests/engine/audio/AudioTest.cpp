/*
 * Tests sound playing mostly in silent mode, where time moves only by what update() is given, so
 * lengths, loops, stream positions and channel use can be checked exactly without waiting. Sounds
 * are tones generated into a temporary folder. One test drives the audio from the runtime's
 * frames, and the last one uses a real device and has to sleep while the mixer plays.
 */
#include "engine/audio/Audio.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/audio/WavFixture.h"

#include <SDL_timer.h>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class AudioTest : public testing::Test
{
protected:
    fs::path tone(const std::string& name, int ms)
    {
        const fs::path file = dir / name;
        EXPECT_TRUE(testfixture::writeToneWav(file, ms)) << "cannot write the fixture " << file;
        return file;
    }

    testfixture::TempFolder folder{"od-audio"};
    // Refers into folder, so it must be declared after it.
    const fs::path& dir = folder.path;
};

TEST_F(AudioTest, SilentPlayEndsAfterItsLengthTimesItsPasses)
{
    struct Case
    {
        int loops;
        double endsAfterMs;
    };
    engine::Audio audio(true);
    ASSERT_TRUE(audio.silent());
    engine::SoundPtr sound = audio.loadSound(tone("beep.wav", 250));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->lengthMs(), 250, 0.5) << "the length comes from the decoded samples";

    // The loop count gives the extra passes: 0 plays the 250 ms once, and 2 plays them three
    // times, 750 ms in all.
    for (const Case c : {Case{0, 250}, Case{2, 750}}) {
        int completions = 0;
        const engine::PlayId id = audio.play(sound, {c.loops, 0}, [&] { ++completions; });
        ASSERT_NE(id, 0);
        // Stops 10 ms short of the end, so that the next update of 10 ms lands exactly on it.
        audio.update(c.endsAfterMs - 10);
        EXPECT_TRUE(audio.isPlaying(id)) << "loops " << c.loops;
        EXPECT_EQ(completions, 0);
        audio.update(10);
        EXPECT_FALSE(audio.isPlaying(id)) << "loops " << c.loops;
        EXPECT_EQ(completions, 1);
        audio.update(1000);
        EXPECT_EQ(completions, 1) << "a play completes once";
    }
}

TEST_F(AudioTest, EndlessPlayRunsUntilStoppedAndStopNotifies)
{
    engine::Audio audio(true);
    engine::SoundPtr sound = audio.loadSound(tone("loop.wav", 100));
    int completions = 0;
    const engine::PlayId id = audio.play(sound, {-1, 0}, [&] { ++completions; });
    // 240 frames of 1000/24 ms make 10 seconds, a hundred passes of the 100 ms tone.
    for (int frame = 0; frame < 240; ++frame) audio.update(1000.0 / 24);
    EXPECT_TRUE(audio.isPlaying(id));
    audio.stop(id);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_EQ(completions, 1);
    audio.stop(id);
    EXPECT_EQ(completions, 1) << "stopping a finished play does nothing";
}

TEST_F(AudioTest, StreamGoesOnWhereItStoppedUntilRewound)
{
    engine::Audio audio(true);
    engine::SoundPtr music = audio.loadStream(tone("music.wav", 1000));
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->isStream());

    engine::PlayId first = audio.play(music, {-1, 2000});
    EXPECT_EQ(audio.fadeInOf(first), 2000);
    audio.update(1300); // one loop and 300 ms
    audio.stop(first);
    // 1300 ms into a looping 1000 ms stream is 300 ms into its second pass. stop() keeps that
    // position in the sound itself, so the next play starts from it.
    EXPECT_NEAR(music->positionMs(), 300, 1e-6);

    engine::PlayId again = audio.play(music, {-1, 0});
    EXPECT_NEAR(audio.startOf(again), 300, 1e-6);
    engine::SoundPtr other = audio.loadStream(tone("other.wav", 1000));
    engine::PlayId replaced = audio.play(other, {-1, 0});
    EXPECT_FALSE(audio.isPlaying(again)) << "one stream plays at a time";
    EXPECT_TRUE(audio.isPlaying(replaced));

    audio.rewind(*music);
    // Without the rewind this play would start from a kept position, as the one above did.
    EXPECT_EQ(audio.startOf(audio.play(music, {-1, 0})), 0);
}

TEST_F(AudioTest, SilentChannelsRunOutLikeTheDevicesDo)
{
    // Two channels, so the third play at the same time finds none free and returns 0, the id that
    // stands for no play.
    engine::Audio audio(true, 2);
    engine::SoundPtr sound = audio.loadSound(tone("short.wav", 100));
    engine::LogCapture capture;
    EXPECT_NE(audio.play(sound), 0);
    EXPECT_NE(audio.play(sound), 0);
    EXPECT_EQ(audio.play(sound), 0);
    EXPECT_TRUE(capture.contains("audio: no free channel for"));
    audio.update(100);
    EXPECT_NE(audio.play(sound), 0) << "a channel frees when its play ends";
}

TEST_F(AudioTest, MissingOrBrokenFilesLoadAsNothingWithALogLine)
{
    engine::Audio audio(true);
    engine::LogCapture capture;
    EXPECT_FALSE(audio.loadSound(dir / "nothing.mp3"));
    EXPECT_TRUE(capture.contains("audio: missing sound file"));

    const fs::path junk = dir / "junk.mp3";
    {
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the loads below read it.
        std::ofstream(junk) << "not a sound at all";
    }
    EXPECT_FALSE(audio.loadStream(junk));
    EXPECT_FALSE(audio.loadSound(junk));
    // One line from the stream and one from the sound: both ways of loading report the failure.
    EXPECT_EQ(capture.count("audio: cannot decode"), 2u);

    EXPECT_EQ(audio.play(nullptr), 0);
    EXPECT_EQ(audio.playCount(), 0u);
}

TEST_F(AudioTest, FollowingTheRuntimeTimesPlaysByItsFrames)
{
    engine::Runtime runtime(std::make_shared<engine::VirtualClock>());
    int frames = 0;
    bool done = false;
    {
        // The audio lives in an inner block so that it is destroyed before the runtime, and the
        // listener count below can show that it took its listener away.
        engine::Audio audio(true);
        audio.followFrames(runtime);
        audio.play(audio.loadSound(tone("frames.wav", 250)), {}, [&] { done = true; });
        // The frame limit ends the loop even if the completion never comes.
        while (!done && frames < 100) {
            runtime.step();
            ++frames;
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(frames, 6) << "250 ms are six frames of 1000/24 ms";
    // Six frames add up to exactly the 250 ms of the sound, so a rounding error in the sum may put
    // the end into a seventh.
    EXPECT_LE(frames, 7);
    EXPECT_EQ(runtime.listenerCount(), 0u) << "the audio's frame listener goes with it";
}

// On a real device (SDL's dummy driver under CTest) the end of a play is noticed through the
// mixer. The wait is bounded; it is not a timing requirement.
TEST_F(AudioTest, DevicePlayCompletesThroughTheMixer)
{
    engine::Audio audio(false);
    if (audio.silent()) GTEST_SKIP() << "no audio device could be opened here";
    engine::SoundPtr sound = audio.loadSound(tone("device.wav", 60));
    ASSERT_TRUE(sound);
    int completions = 0;
    const engine::PlayId id = audio.play(sound, {}, [&] { ++completions; });
    ASSERT_NE(id, 0);
    // At most 300 waits of 10 ms, so a mixer that never reports fails the test after about 3
    // seconds instead of hanging it.
    for (int i = 0; i < 300 && completions == 0; ++i) {
        SDL_Delay(10);
        audio.update(10);
    }
    EXPECT_EQ(completions, 1) << "the mixer never reported the end of a 60 ms sound within 3 s";
    EXPECT_FALSE(audio.isPlaying(id));

    // The mixer reports where a stopped stream was, and the next play goes on from there.
    engine::SoundPtr music = audio.loadStream(tone("device-music.wav", 2000));
    ASSERT_TRUE(music);
    const engine::PlayId track = audio.play(music, {-1, 2000});
    // About 200 ms of a 2000 ms track: long enough for the position to leave 0, and far from the
    // end, where looping would start it over.
    for (int i = 0; i < 20; ++i) {
        SDL_Delay(10);
        audio.update(10);
    }
    audio.stop(track);
    EXPECT_GT(music->positionMs(), 0);
    EXPECT_LT(music->positionMs(), 2000);
    const engine::PlayId resumed = audio.play(music, {-1, 0});
    EXPECT_DOUBLE_EQ(audio.startOf(resumed), music->positionMs());
    EXPECT_TRUE(audio.isPlaying(resumed));

    // The first audio object is still alive here and holds the device.
    engine::Audio second(false);
    EXPECT_TRUE(second.silent()) << "a second audio object must not share the device's channels";
}

} // namespace
