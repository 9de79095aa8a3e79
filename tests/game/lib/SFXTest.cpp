/*
 * Checks the sound object and the free functions that forward to it: which sounds may overlap, how
 * music starts, stops and is remembered, and how the two switches travel through the settings
 * file. Tests write tones and sometimes a settings file into a temporary folder, build the object
 * with start(), then play by id or pack name. Time in the audio object is moved by update() with a
 * number of milliseconds, so a 200 ms tone ends exactly when the test has advanced that far.
 * Settings are read while the object is built, so a settings file must be written before start().
 */
#include "game/lib/SFX.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/App.h"
#include "tests/engine/audio/WavFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {

class SFXTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(root / "res" / "sounds");
        fs::create_directories(root / "docs");
        app.resourcesDir = root / "res";
        app.documentsDir = root / "docs";
        // A fixed seed makes the random picks from a pack repeat from run to run.
        app.random.reseed(7);
    }
    void TearDown() override
    {
        // The sound object works on the audio object, so it has to go first.
        app.sfx.reset();
        app.audio.reset();
    }

    // The length matters to the tests: it is how far update() must advance before a play of this
    // tone completes.
    void addTone(const std::string& id, int ms)
    {
        ASSERT_TRUE(testfixture::writeToneWav(root / "res" / "sounds" / (id + ".wav"), ms));
    }
    // Builds a new sound object in app.sfx, which reads the settings file afresh. A reference from
    // an earlier call must not be used after the next one.
    game::SFX& start(const std::string& build = "android")
    {
        game::newSFX(app, true, build);
        return *app.sfx;
    }
    void writeSettings(const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomic(settingsPath(), text));
    }
    fs::path settingsPath() const { return root / "docs" / "settings"; }
    nlohmann::json savedSettings() const
    {
        // Parsing runs with exceptions off. A missing file is read as JSON null and broken text as
        // a discarded value; neither equals an expected record, so the comparison fails without a
        // throw.
        return nlohmann::json::parse(engine::readWholeFile(settingsPath()).value_or("null"), nullptr, false);
    }

    // The order of these members matters: root refers to the path inside folder, so folder must be
    // built first and outlive its users.
    testfixture::TempFolder folder{"od-sfx"};
    const fs::path& root = folder.path;
    game::App app;
};

TEST(SFXPackIndex, StaysWithinOneToN)
{
    // The largest double below 1, the top end of a random number drawn from 0 up to but not
    // including 1.
    const double justBelowOne = std::nextafter(1.0, 0.0);
    struct Case
    {
        std::size_t n;
        double r;
        std::size_t index;
    };
    // A value just below one must give the last member and not n + 1. The steps between members
    // are not those of floor(n * r) + 1: with three members 0.3335 must still give 1, though 3 *
    // 0.3335 is 1.0005, while 0.334 gives 2.
    for (const Case c : {Case{3, 0.0, 1}, Case{3, 0.3335, 1}, Case{3, 0.334, 2}, Case{3, 0.6674, 3},
                         Case{3, justBelowOne, 3}, Case{1, justBelowOne, 1}, Case{7, justBelowOne, 7}})
        EXPECT_EQ(game::SFX::packIndex(c.n, c.r), c.index) << "n " << c.n << ", r " << c.r;
}

TEST_F(SFXTest, SameSoundNeverOverlapsItselfButPackMembersMayPlayTogether)
{
    for (int i = 1; i <= 3; ++i) addTone("dying" + std::to_string(i), 200);
    addTone("bridge_on", 200);
    game::SFX& sfx = start();
    for (int i = 1; i <= 3; ++i) sfx.add_sound("dying" + std::to_string(i), false, "dying", "wav");
    // The empty pack argument leaves this sound outside any pack, so it is played by its own id.
    sfx.add_sound("bridge_on", false, {}, "wav");

    sfx.sound_play("bridge_on");
    sfx.sound_play("bridge_on");
    EXPECT_EQ(app.audio->playCount(), 1u) << "a sound that is still playing is not started again";

    // Within one frame every pick of an already-playing member is skipped.
    for (int i = 0; i < 50; ++i) sfx.sound_play("dying");
    std::set<std::string> marked;
    for (int i = 1; i <= 3; ++i)
        if (sfx.isPlaying("dying" + std::to_string(i))) marked.insert("dying" + std::to_string(i));
    // The chance that 50 even picks from three miss one of them is below one in a hundred million.
    EXPECT_EQ(marked.size(), 3u) << "50 picks from three members should reach all three";
    // One play of bridge_on and one for each of the three pack members.
    EXPECT_EQ(app.audio->playCount(), 4u);

    // Stops one millisecond short of the 200 ms tone, so the next two checks pin the exact moment
    // at which the mark clears.
    app.audio->update(199);
    EXPECT_TRUE(sfx.isPlaying("bridge_on"));
    app.audio->update(1);
    EXPECT_FALSE(sfx.isPlaying("bridge_on")) << "the mark clears when the play completes";
    EXPECT_FALSE(sfx.isPlaying("dying1"));
    sfx.sound_play("bridge_on");
    EXPECT_TRUE(sfx.isPlaying("bridge_on"));

    sfx.setSoundBol(false);
    // Lets the play started before the switch run out. Otherwise its mark would still be set, and
    // the last check could not tell a refused start from a running sound.
    app.audio->update(200);
    sfx.sound_play("bridge_on");
    EXPECT_FALSE(sfx.isPlaying("bridge_on")) << "the sound switch is off";
}

TEST_F(SFXTest, MarkIsSetOnlyWhenThePlayStarted)
{
    addTone("a", 100);
    addTone("b", 100);
    // With a single channel, the second sound has nowhere to play while the first is running.
    engine::Audio oneChannel(true, 1);
    game::SFX sfx(oneChannel, app.random, app.resourcesDir, app.documentsDir, "android");
    sfx.add_sound("a", false, {}, "wav");
    sfx.add_sound("b", false, {}, "wav");
    sfx.sound_play("a");
    sfx.sound_play("b");
    EXPECT_TRUE(sfx.isPlaying("a"));
    EXPECT_FALSE(sfx.isPlaying("b")) << "no channel was free, so nothing plays and nothing is marked";
    // Completes "a" after its 100 ms and frees the only channel.
    oneChannel.update(100);
    sfx.sound_play("b");
    EXPECT_TRUE(sfx.isPlaying("b")) << "a failed play must not leave a mark that blocks the sound";
}

TEST_F(SFXTest, MusicPlayOfThePlayingTrackOnlyLogsAnError)
{
    addTone("track1", 1000);
    addTone("track2", 1000);
    game::SFX& sfx = start();
    sfx.add_sound("track1", true, {}, "wav");
    sfx.add_sound("track2", true, {}, "wav");
    engine::LogCapture capture;

    sfx.music_play("track1");
    // Keeps the id of this play, so that later checks can tell the same play going on from a
    // restart of the same track.
    const engine::PlayId first = sfx.musicChannel();
    ASSERT_TRUE(sfx.musicActive());
    EXPECT_EQ(app.audio->fadeInOf(first), 2000);
    EXPECT_TRUE(capture.contains("__backgroundMusic:"));
    app.audio->update(400);

    // The capture is emptied so that the next check can compare all its lines: the repeated
    // request may log the error and nothing else.
    capture.clear();
    sfx.music_play("track1");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"ERROR#:this_music_already_playing!"});
    EXPECT_EQ(sfx.musicChannel(), first) << "the track goes on undisturbed";
    EXPECT_TRUE(app.audio->isPlaying(first));

    // Another track stops the old one and fades in from its start, even after an earlier play.
    sfx.music_play("track2");
    app.audio->update(300);
    sfx.music_play("track1");
    EXPECT_FALSE(app.audio->isPlaying(first));
    // track1 was 400 ms in when track2 replaced it, and its new play must begin at 0 and not at
    // that position.
    EXPECT_EQ(app.audio->startOf(sfx.musicChannel()), 0) << "music_play rewinds the track";
    EXPECT_EQ(app.audio->fadeInOf(sfx.musicChannel()), 2000);
    // A single play remains, so track2 was stopped when track1 came back.
    EXPECT_EQ(app.audio->playCount(), 1u);
    EXPECT_EQ(capture.count("ERROR#:"), 1u);

    game::music_stop(app);
    EXPECT_FALSE(sfx.musicActive());
    EXPECT_EQ(sfx.musicTrack(), "track1") << "the remembered track stays after a stop";
    // Takes no track id: it resumes from the track remembered by the sound object, which is why
    // music_stop must leave that in place.
    game::music_continue(app);
    EXPECT_TRUE(sfx.musicActive()) << "the forwarding function reaches the object";
}

TEST_F(SFXTest, WithMusicOffATrackIsOnlyRememberedAndStartsWhenSwitchedOn)
{
    addTone("menu", 1000);
    // Has to be in place before start(), which loads the switches.
    writeSettings(R"({"_sounds_on": true, "_musics_on": false})");
    game::SFX& sfx = start();
    sfx.add_sound("menu", true, {}, "wav");
    engine::LogCapture capture;

    sfx.music_play("menu");
    sfx.music_play("menu");
    EXPECT_FALSE(sfx.musicActive());
    EXPECT_EQ(capture.count("ERROR#:"), 0u) << "nothing plays, so asking again is no error";
    EXPECT_EQ(capture.count("__musics_on:\tfalse\tmenu\t"), 2u);

    // The earlier requests played nothing but left "menu" remembered, so flipping the switch has a
    // track to start.
    EXPECT_TRUE(sfx.switchMusic());
    ASSERT_TRUE(sfx.musicActive());
    EXPECT_EQ(app.audio->fadeInOf(sfx.musicChannel()), 0) << "music_continue plays without fade-in";
    EXPECT_TRUE(capture.contains("__music_continue:backgroundMusic:"));

    // A track that was never loaded is remembered and logged, and plays nothing.
    sfx.music_play("never_loaded");
    EXPECT_TRUE(capture.contains("__musics_on:\ttrue\tnever_loaded\tnil"));
    // "menu" was playing until now, so asking for an unknown track also ends the current music.
    EXPECT_FALSE(sfx.musicActive());
    EXPECT_EQ(sfx.musicTrack(), "never_loaded");
}

TEST_F(SFXTest, SwitchesRoundTripThroughTheSettingsFile)
{
    engine::LogCapture capture;
    game::SFX& sfx = start();
    EXPECT_FALSE(fs::exists(settingsPath())) << "defaults are not written until a switch flips";
    // Both switches default to on, so the first flip yields false.
    EXPECT_FALSE(sfx.switchMusic()) << "switchMusic returns the new value";
    EXPECT_TRUE(capture.contains("Saving(settings): ok!"));
    // A save writes both fields, including the one that was not changed.
    EXPECT_EQ(savedSettings(), nlohmann::json({{"_sounds_on", true}, {"_musics_on", false}}));
    sfx.setSoundBol(false);
    EXPECT_EQ(savedSettings(), nlohmann::json({{"_sounds_on", false}, {"_musics_on", false}}));

    // This second object knows the switches only through the file, so its values prove that they
    // were saved and read back.
    game::SFX& reloaded = start();
    EXPECT_FALSE(reloaded.getSoundBol());
    EXPECT_FALSE(reloaded.getMusicBol());
    EXPECT_TRUE(reloaded.switchSound());
    EXPECT_TRUE(start().getSoundBol());

    capture.clear();
    // The file holds sound on and music off by now, so this call changes nothing.
    start().setSoundBol(true); // what the file already holds
    EXPECT_FALSE(capture.contains("Saving(settings)")) << "a switch set to its saved value writes nothing";
}

TEST_F(SFXTest, SettingsFileContentsAndTheNookDefault)
{
    struct Case
    {
        const char* name;
        const char* build;
        const char* file; // nullptr: no file
        bool sound, music;
        const char* logged;
    };
    // The nook default, music off, applies where no record is stored: no file or an empty one. A
    // stored record wins over it, and broken text leaves both switches on even in the nook build.
    // In a readable record, a field that is missing or not a boolean counts as off.
    const Case cases[] = {
        {"no file", "android", nullptr, true, true, nullptr},
        {"nook, no file", "nook", nullptr, true, false, nullptr},
        {"nook, empty file", "nook", "", true, false, nullptr},
        {"nook, saved record", "nook", R"({"_sounds_on":false,"_musics_on":true})", false, true, nullptr},
        {"missing field is off", "android", R"({"_sounds_on":true})", true, false, nullptr},
        {"broken text", "nook", "{\"_sounds_on\": fal", true, true,
         "ombrelSounds: settings does not decode, kept as settings.broken (not JSON)"},
        {"not a record", "android", "[false, false]", true, true,
         "ombrelSounds: settings does not decode, kept as settings.broken (not a record)"},
        {"not a boolean", "android", R"({"_sounds_on":"no","_musics_on":true})", false, true,
         "not a boolean"},
    };
    for (const Case& c : cases) {
        // Clears both the settings and the copy set aside, so that no row sees what the row before
        // it left.
        fs::remove(settingsPath());
        fs::remove(fs::path(settingsPath()).concat(".broken"));
        if (c.file) writeSettings(c.file);
        // Must exist before start(), because the messages are logged while the object is built.
        engine::LogCapture capture;
        game::SFX& sfx = start(c.build);
        EXPECT_EQ(sfx.getSoundBol(), c.sound) << c.name;
        EXPECT_EQ(sfx.getMusicBol(), c.music) << c.name;
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        }
        // Derived from the expected message: rows that say "kept as" expect the file under its
        // .broken name, while the "not a boolean" row logs but leaves the file where it was.
        const bool keptAside = c.logged && std::string(c.logged).find("kept as") != std::string::npos;
        EXPECT_EQ(fs::exists(settingsPath()), c.file && !keptAside) << c.name << ": loading never writes";
        EXPECT_EQ(fs::exists(fs::path(settingsPath()).concat(".broken")), keptAside) << c.name;
    }
}

TEST_F(SFXTest, ASettingsFileThatCannotBeReadIsNeverSavedOver)
{
    // A link to a folder: there, but not a file the game can read.
    fs::create_directories(root / "elsewhere");
    fs::create_directories(settingsPath().parent_path());
    fs::create_directory_symlink(root / "elsewhere", settingsPath());
    engine::LogCapture capture;
    game::SFX& sfx = start();
    EXPECT_TRUE(
        capture.contains("ombrelSounds: settings cannot be read (it is a folder, not a file); it is kept as "
                         "it is and the game does not save over it"));
    // Sound was on by default, so the flip gives false in memory even though saving is refused.
    EXPECT_FALSE(sfx.switchSound()) << "the switch still works for this run";
    EXPECT_TRUE(
        capture.contains("Saving(settings): fail! the stored file was not read, so it is not saved over"));
    // Renaming a new file over this path would replace the link itself, so finding the link still
    // there shows that nothing was saved.
    EXPECT_TRUE(fs::is_symlink(settingsPath()));
}

TEST_F(SFXTest, NookStartsSilentUntilTheSwitchWritesBothValues)
{
    addTone("menu", 1000);
    addTone("click1", 100);
    game::SFX& sfx = start("nook");
    sfx.add_sound("menu", true, {}, "wav");
    sfx.add_sound("click1", false, "click", "wav");
    sfx.sound_play("click");
    EXPECT_TRUE(sfx.isPlaying("click1")) << "sounds stay on in the nook build";
    sfx.music_play("menu");
    EXPECT_FALSE(sfx.musicActive());
    // The refused music_play("menu") left the track remembered, so the switch both turns music on
    // and starts it.
    EXPECT_TRUE(sfx.switchMusic());
    EXPECT_TRUE(sfx.musicActive());
    EXPECT_EQ(savedSettings(), nlohmann::json({{"_sounds_on", true}, {"_musics_on", true}}));
}

TEST_F(SFXTest, MissingSoundsLoadAsNothing)
{
    game::SFX& sfx = start();
    engine::LogCapture capture;
    EXPECT_FALSE(sfx.add_sound("explosion1", false, "explosion"));
    EXPECT_TRUE(capture.contains("audio: missing sound file"));
    ASSERT_TRUE(sfx.pack("explosion"));
    // The id joins the pack although its file failed to load, so a pick from the pack can land on
    // a sound that has nothing to play.
    EXPECT_EQ(*sfx.pack("explosion"), std::vector<std::string>{"explosion1"})
        << "the pack still lists the id";
    sfx.sound_play("explosion");
    game::sound_play(app, "explosion1");
    EXPECT_EQ(app.audio->playCount(), 0u);

    // Without a sound object the forwarding functions do nothing (and must not crash).
    game::App bare;
    game::sound_play(bare, "click");
    game::music_play(bare, "menu");
    // The forwarding calls must not create a sound object on their own.
    EXPECT_FALSE(bare.sfx);
}

} // namespace

namespace {

// The loader's sound set: every id of the game's sound folder, packs in their order, and the
// music tracks (whose file names hold blanks) as streams. The fixture files are WAV data under
// the game's .mp3 names; the decoder goes by content.
TEST_F(SFXTest, StartupSetLoadsEverySoundPackAndTrack)
{
    const char* ids[] = {"bridge_on",
                         "bridge_off",
                         "infantry_upgrade",
                         "win_false",
                         "ui_button_simple_click_01",
                         "ui_button_simple_click_02",
                         "ui_button_simple_click_03",
                         "explosion1",
                         "explosion2",
                         "explosion3",
                         "explosion4",
                         "explosion5",
                         "dying1",
                         "dying2",
                         "dying3",
                         "dying4",
                         "dying5",
                         "dying6",
                         "dying7",
                         "shooting2",
                         "shooting3",
                         "shooting4",
                         "win_true1",
                         "win_true2"};
    // Every file must exist before addStartupSounds runs, or its missing-file message would break
    // the count of "audio:" lines below.
    for (const char* id : ids)
        ASSERT_TRUE(testfixture::writeToneWav(root / "res" / "sounds" / (std::string(id) + ".mp3"), 50));
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(
            testfixture::writeToneWav(root / "res" / "sounds" / (game::musicTrackId(n) + ".mp3"), 300));

    game::SFX& sfx = start();
    // Starts after the object is built, so it gathers only what loading the sounds and tracks
    // logs.
    engine::LogCapture capture;
    game::addStartupSounds(sfx);
    game::addStartupMusic(sfx);
    EXPECT_EQ(capture.count("audio:"), 0u) << "some file of the set did not load";
    // 24 single sounds, 6 tracks and 5 packs make 35, so a pack counts as an entry beside its
    // members. The packs are the button clicks, explosion, dying, shooting and win_true.
    EXPECT_EQ(sfx.entryCount(), 24u + 6u + 5u) << "sounds, tracks and packs";
    EXPECT_EQ(*sfx.pack("dying"), (std::vector<std::string>{"dying1", "dying2", "dying3", "dying4", "dying5",
                                                            "dying6", "dying7"}));
    EXPECT_EQ(*sfx.pack("win_true"), (std::vector<std::string>{"win_true1", "win_true2"}));
    // A sound added without a pack has no member list under its own id.
    EXPECT_FALSE(sfx.pack("bridge_on"));

    sfx.sound_play("win_true");
    // The pick is random, so either member may be the one that plays.
    EXPECT_TRUE(sfx.isPlaying("win_true1") || sfx.isPlaying("win_true2"));
    sfx.music_play(game::musicTrackId(1));
    EXPECT_TRUE(sfx.musicActive());
    EXPECT_EQ(sfx.musicTrack(), "Ombrel Games 1 master");
}

} // namespace
