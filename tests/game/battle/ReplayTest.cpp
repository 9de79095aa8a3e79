// A battle recorded with its commands and hashes and played again from the file: the same battle
// line frame for frame, every recorded hash equal; a record that was changed says at which frame
// the replay first differs; a file that is no record is refused with a line, never played.

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/replay/Replayer.h"
#include "game/battle/squads/Squad.h"
#include "support/HeadlessBattle.h"
#include "support/TestFolder.h"
#include "support/TestPlayer.h"

#include <gmock/gmock.h>
#include <unistd.h>

namespace game {
namespace {

// Records one battle for the whole suite, keeps its summary line and JSON text in static strings,
// and lets the tests replay that text in fresh headless games. Replay writes a text to a file,
// prepares a game from it and runs frames until the recording reports that it is done. One test
// replays the record unchanged; others alter a copy of it and look for the first differing frame
// or the refusal. The late command test records a short battle of its own. The frame limit here
// bounds the recorded runs, and replays get some more.
constexpr long long kMostFrames = 24 * 60 * 6;

class ReplayTest : public testing::Test
{
protected:
    // An autoplayed map37 battle with the test's player sending every two seconds, recorded to
    // its end.
    static void SetUpTestSuite()
    {
        // The fixture's own quiet log belongs to a single test object and does not exist yet in
        // this static step.
        const engine::QuietLog quiet;
        // Made before any test runs, so not a test's own folder.
        recordFolder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                                 ("od-replay-recorded-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*recordFolder);
        const std::filesystem::path file = *recordFolder / "battle.json";
        test::HeadlessBattle game(*recordFolder, 11, "map37",
                                  [&](App& app) { app.recording.recordTo = file; });
        long long last = -1;
        // The condition does two jobs: it plays the test's player and it says when to stop. Its
        // return value ends the run, so the sends must come before it.
        game.runUntil(
            [&] {
                screenGame* b = game.battle();
                // Comparing with the last seen frame keeps a second call at the same count from
                // sending twice. Frame 0 counts too, because `last` starts at -1; the next sends
                // fall on 48 and 96.
                if (b && b->battleFrames != last && b->battleFrames % 48 == 0) test::sendIdleSquads(*b);
                if (b) last = b->battleFrames;
                return game.ended();
            },
            kMostFrames);
        recordedLine = new std::string(battleLine(game.app));
        // A missing file becomes an empty text here, so it shows up as a failed assertion in the
        // tests that parse the record.
        recordText = new std::string(engine::readWholeFile(file).value_or(""));
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        // The overload with an error code does not throw when the folder cannot be removed.
        std::filesystem::remove_all(*recordFolder, error);
        delete recordFolder;
        delete recordedLine;
        delete recordText;
    }

    // A replay of the text in a game of its own, run to the recorded end (bounded).
    struct Replay
    {
        // `step`: asked before every frame, as the recorded game's test player was.
        explicit Replay(const std::string& text, const std::function<void(screenGame&)>& step = {})
            : folder("replay-run")
        {
            EXPECT_TRUE(engine::writeFileAtomic(folder.path() / "in.json", text));
            std::filesystem::create_directories(folder.path() / "documents");
            // The hook must run while the game is being constructed, since `prepared` is read
            // right after. `game` is still null at that point, so the hook works on the app it is
            // given.
            game = std::make_unique<test::HeadlessBattle>(folder.path() / "documents", 1, "", [&](App& app) {
                prepared = prepareReplay(app, folder.path() / "in.json", folder.path() / "documents");
            });
            const auto ran = [&] {
                // The step comes before the check for the end, and only once a battle exists.
                if (step && game->battle()) step(*game->battle());
                return game->app.recording.replayDone;
            };
            // A refused record runs no frames and leaves `done` false; running out of frames
            // leaves it false as well.
            if (prepared) done = game->runUntil(ran, kMostFrames + 2000);
        }
        App& app() { return game->app; }

        // Declared before the game so that it is destroyed after it: the game's files keep their
        // folder for as long as the game lives.
        test::TestFolder folder;
        std::unique_ptr<test::HeadlessBattle> game;
        bool prepared = false, done = false;
    };

    // Text that does not parse gives a null value, which callers catch by asking for an object.
    static nlohmann::json record() { return engine::parseJson(*recordText).value_or(nlohmann::json()); }

    engine::QuietLog quiet;
    engine::LogCapture log;
    // Owned by the suite and shared by its tests, which change copies and leave these as they are.
    static std::filesystem::path* recordFolder;
    static std::string* recordedLine;
    static std::string* recordText;
};

std::filesystem::path* ReplayTest::recordFolder = nullptr;
std::string* ReplayTest::recordedLine = nullptr;
std::string* ReplayTest::recordText = nullptr;

TEST_F(ReplayTest, AnAutoplayedBattleWithSendsReplaysToTheSameBattleLine)
{
    const nlohmann::json doc = record();
    ASSERT_TRUE(doc.is_object()) << "no record was written";
    EXPECT_THAT(*recordedLine, testing::MatchesRegex("battle: map=map37 result=(win|loss) frames=[0-9]+ .*"));
    ASSERT_GT(doc["commands"].size(), 5u) << "the player's sends are recorded";
    // The whole-number division expects one hash for each full interval and none for a last,
    // partial one.
    EXPECT_EQ(doc["hashes"].size(), doc["end"]["frames"].get<long long>() / kStateHashEveryFrames);

    // No step is passed, so the test's player sends nothing here and the squads' orders have to
    // come from the recorded commands.
    Replay replay(*recordText);
    ASSERT_TRUE(replay.prepared && replay.done);
    EXPECT_EQ(battleLine(replay.app()), *recordedLine);
    EXPECT_TRUE(replayMatched(replay.app())) << testing::PrintToString(replayReport(replay.app()));
    // Guards against a match that was reached by comparing too few hashes.
    EXPECT_EQ(replay.app().recording.hashesChecked, static_cast<int>(doc["hashes"].size()));
    EXPECT_THAT(replayReport(replay.app()),
                testing::ElementsAre(testing::StartsWith("replay: the same battle")));
}

TEST_F(ReplayTest, AChangedRecordSaysWhereTheReplayFirstDiffers)
{
    const nlohmann::json doc = record();
    ASSERT_GT(doc["commands"].size(), 0u);
    ASSERT_GT(doc["hashes"].size(), 10u);
    const long long firstSend = doc["commands"][0]["frame"];
    // Rounds up to the first hash frame at or after the send. With an interval of 24, a send at 30
    // gives (30 + 23) / 24 * 24 = 48, and one at 48 stays at 48.
    const long long nextHash =
        (firstSend + kStateHashEveryFrames - 1) / kStateHashEveryFrames * kStateHashEveryFrames;
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        long long frame;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"FirstSendLeftOut", [](nlohmann::json& d) { d["commands"].erase(0); }, nextHash, {"squads"}},
        {"HivesHashOfTheTenthSecond",
         [](nlohmann::json& d) { d["hashes"][9]["parts"]["hives"] = "0123456789abcdef"; },
         doc["hashes"][9]["frame"].get<long long>(),
         {"hives"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json changed = doc;
        c.change(changed);
        Replay replay(changed.dump());
        ASSERT_TRUE(replay.prepared);
        const BattleRecording& rec = replay.app().recording;
        EXPECT_EQ(rec.firstDifference, c.frame);
        // A superset is enough, because a missing send may change other parts of the battle by the
        // same frame.
        EXPECT_THAT(rec.differingParts, testing::IsSupersetOf(c.parts));
        EXPECT_FALSE(replayMatched(replay.app()));
        EXPECT_TRUE(
            log.contains("replay: first differs from the record at frame " + std::to_string(c.frame)));
    }
}

// A scripted map's event adds its own kind of command once the map is loaded; the replay hands
// each command to the battle just before its frame, when the kind is there.
TEST_F(ReplayTest, ACommandOfAKindAddedOnceTheMapIsLoadedReplaysAtItsFrame)
{
    const auto addMark = [](screenGame& b) {
        // This is called before every frame, so it waits for the map and then adds the kind only
        // once.
        if (!b.loaded() || hasCommandKind(b, "mark")) return;
        addCommandKind(b, "mark", [](screenGame& battle, const BattleCommand&) {
            for (const auto& n : battle.nodes)
                if (Hive* h = screenGame::asHive(n.get())) h->bp += 7;
        });
    };
    test::TestFolder folder("replay-late-kind");
    const std::filesystem::path file = folder.path() / "late.json";
    {
        test::HeadlessBattle game(folder.path(), 5, "map37",
                                  [&](App& app) { app.recording.recordTo = file; });
        bool marked = false;
        ASSERT_TRUE(game.runUntil(
            [&] {
                screenGame* b = game.battle();
                if (!b) return false;
                addMark(*b);
                // The flag makes this a single command, issued at the first check at or past frame
                // 100.
                if (!marked && b->battleFrames >= 100) {
                    issueCommand(*b, "mark", "");
                    marked = true;
                }
                // The frames after the command give a lost or misplaced effect time to show in the
                // replay.
                return b->battleFrames >= 240;
            },
            kMostFrames));
    }
    const std::string text = engine::readWholeFile(file).value_or("");
    ASSERT_NE(text.find("\"mark\""), std::string::npos) << "the command is in the record";
    // The replaying game does not know the kind either, so it needs the same step as the recorded
    // one.
    Replay replay(text, addMark);
    ASSERT_TRUE(replay.prepared && replay.done);
    EXPECT_TRUE(replayMatched(replay.app())) << testing::PrintToString(replayReport(replay.app()));
    EXPECT_FALSE(log.contains("refused")) << testing::PrintToString(log.lines());
}

TEST_F(ReplayTest, AFileThatIsNoRecordIsRefusedWithALineAndNothingIsPlayed)
{
    const nlohmann::json doc = record();
    ASSERT_TRUE(doc.is_object());
    // Changes one top-level key in a fresh copy, so the rest of the record stays valid and the
    // refusal is about that key.
    const auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json changed = doc;
        changed[key] = std::move(value);
        return changed.dump();
    };
    nlohmann::json reordered = doc;
    // Puts a later command ahead of the first one; this needs at least four commands.
    std::swap(reordered["commands"][0], reordered["commands"][3]);
    nlohmann::json oddHash = doc;
    // The message counts hashes from one, so index 0 is reported as hash 1.
    oddHash["hashes"][0]["frame"] = 25;
    // A record whose end or hashes claim a battle of years would replay for ever.
    nlohmann::json endlessEnd = doc;
    endlessEnd["end"]["frames"] = 1LL << 40;
    nlohmann::json hashGap = doc;
    // The shift multiplies the interval by 2 to the power 35, so the frame is still a multiple of
    // it and only the jump from the hash before gives it away. The end is erased so that its own
    // check cannot be the one that refuses.
    hashGap["hashes"].back()["frame"] = kStateHashEveryFrames << 35;
    hashGap.erase("end");
    // The first two texts do not parse, the next two parse but are no record, and the others spoil
    // one thing in a good record.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not a battle record (not JSON"},
        {recordText->substr(0, recordText->size() / 2), "not a battle record (not JSON"},
        {"[1, 2]", "not a battle record"},
        {R"({"record": "something else"})", "not a battle record"},
        {with("version", 2), "a battle record of another version"},
        {with("map", "../../save04"), "\"map\" is not a map name"},
        {with("side", 0), "\"side\" is not a whole number from 1 to 8"},
        {with("seed", -4), "\"seed\" is not a whole number"},
        {with("mapDocument", "map37"), "the map document or the profile is missing"},
        {reordered.dump(), "out of the order of application"},
        {oddHash.dump(), "hash 1 is not a frame's parts"},
        {endlessEnd.dump(), "\"end\" is not at the frame the hashes stop"},
        {hashGap.dump(), "is not a frame's parts"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        // Without this, a line from an earlier case could satisfy the checks, as some reasons
        // share their words.
        log.clear();
        Replay replay(text);
        EXPECT_FALSE(replay.prepared);
        EXPECT_TRUE(log.contains("cannot be replayed: ")) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains(why)) << testing::PrintToString(log.lines());
        EXPECT_FALSE(replay.app().battleOutcome) << "no battle was played";
        // A refusal must also leave the documents folder without the record's map.
        EXPECT_FALSE(std::filesystem::exists(replay.folder.path() / "documents" / "map37.json"));
    }
}

} // namespace
} // namespace game
