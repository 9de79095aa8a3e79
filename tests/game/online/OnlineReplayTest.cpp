// An online battle recorded by one of its players and played again from the file, alone and
// headless: the other player's sends are in the record as the commands they became, so the replay
// runs the recorded battle frame for frame to the same battle line.

#include "OnlineGames.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/battle/replay/Replayer.h"
#include "support/HeadlessBattle.h"
#include "support/TestPlayer.h"

#include <gmock/gmock.h>
#include <set>

namespace game {
namespace {

using OnlineReplayTest = test::OnlineGames;

TEST_F(OnlineReplayTest, ARecordedOnlineBattleReplaysAloneToTheSameBattleLine)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    test::TestFolder records("online-record");
    const std::filesystem::path file = records.path() / "online.json";
    a.app.recording.recordTo = file;
    openOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;

    // Both players send every second for half a minute of battle.
    constexpr long long kFrames = 24 * 30;
    std::map<const test::OnlineGame*, long long> last;
    until(
        [&] {
            for (test::OnlineGame* g : {&a, &b}) {
                screenGame& battle = *g->battle();
                if (battle.battleFrames != last[g] && battle.battleFrames % 24 == 0)
                    test::sendIdleSquads(battle);
                last[g] = battle.battleFrames;
            }
            return a.battle()->battleFrames >= kFrames && b.battle()->battleFrames >= kFrames;
        },
        60);
    ASSERT_GE(a.battle()->battleFrames, kFrames);
    const std::string recordedLine = battleLine(a.app);
    // The players quit: the battle screens go, and the recording one writes its file.
    games_.clear();

    const std::optional<nlohmann::json> doc = engine::parseJson(engine::readWholeFile(file).value_or(""));
    ASSERT_TRUE(doc) << "no record at " << file;
    EXPECT_EQ((*doc)["online"], true);
    std::set<int> sides;
    for (const auto& c : (*doc)["commands"]) sides.insert(c["side"].get<int>());
    EXPECT_THAT(sides, testing::ElementsAre(1, 2)) << "the own sends and the other player's";
    EXPECT_EQ((*doc)["end"]["result"], "undecided");

    test::TestFolder folder("online-replay");
    bool prepared = false;
    test::HeadlessBattle replay(folder.path(), 1, "",
                                [&](App& app) { prepared = prepareReplay(app, file, folder.path()); });
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(replay.runUntil([&] { return replay.app.recording.replayDone; }, 24 * 60 * 5));
    ASSERT_NE(replay.battle(), nullptr);
    EXPECT_TRUE(replay.battle()->multiplayer);
    EXPECT_EQ(battleLine(replay.app), recordedLine);
    EXPECT_TRUE(replayMatched(replay.app)) << testing::PrintToString(replayReport(replay.app));
}

} // namespace
} // namespace game
