// The desync check of two copies of one battle: a squad's amount changed in one copy at frame 100
// is found at the next hash (frame 120), whichever copy's hash comes first, and reported once: the
// log line with the part, a line to the player and the file with the local state and commands.

#include "game/online/DesyncCheck.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/battle/squads/Squad.h"
#include "support/HeadlessBattle.h"
#include "support/TestFolder.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class DesyncCheckTest : public testing::Test
{
protected:
    // Both copies run to the frame; the check of copy a is given copy b's hash of it.
    void runBoth(long long frame)
    {
        ASSERT_TRUE(a.runToFrame(frame) && b.runToFrame(frame))
            << "the battles did not reach frame " << frame;
    }

    engine::QuietLog quiet;
    engine::LogCapture log;
    test::TestFolder left{"desync-a"}, right{"desync-b"};
    test::HeadlessBattle a{left.path()}, b{right.path()};
    DesyncCheck check;
};

TEST_F(DesyncCheckTest, ADifferenceMadeAtFrame100IsReportedAtTheNextHashWithTheFile)
{
    check.commandsSoFar = [] { return nlohmann::json::array({{{"frame", 7}, {"kind", "send"}}}); };
    runBoth(96);
    check.takeRemote(*a.battle(), 2, hashBattleState(*b.battle()));
    check.takeLocal(*a.battle());
    EXPECT_FALSE(check.desynced()) << "the copies agree before the change";

    runBoth(100);
    Squad* changed = nullptr;
    for (const auto& s : b.battle()->units)
        if (!s->dead && !changed) changed = s.get();
    ASSERT_NE(changed, nullptr);
    changed->nano += 3;

    // The other copy is ahead: its hash waits until this copy has run the frame.
    ASSERT_TRUE(b.runToFrame(120));
    check.takeRemote(*a.battle(), 2, hashBattleState(*b.battle()));
    EXPECT_FALSE(check.desynced());
    ASSERT_TRUE(a.runToFrame(120));
    check.takeLocal(*a.battle());

    ASSERT_TRUE(check.desynced());
    EXPECT_TRUE(log.contains("desync at frame 120: side 2 differs in squads"))
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("msg: " + get_txt(a.app.language, "online_desync")));
    EXPECT_NE(get_txt(a.app.language, "online_desync"), "online_desync") << "the line has a text";

    const std::filesystem::path file = check.reportFile();
    EXPECT_EQ(file, left.path() / "desync-map37-frame120.json");
    const std::optional<nlohmann::json> doc = engine::parseJson(engine::readWholeFile(file).value_or(""));
    ASSERT_TRUE(doc) << file;
    EXPECT_EQ((*doc)["frame"], 120);
    EXPECT_EQ((*doc)["differs"], nlohmann::json::array({"squads"}));
    EXPECT_NE((*doc)["hashes"]["here"]["squads"], (*doc)["hashes"]["other"]["squads"]);
    EXPECT_EQ((*doc)["hashes"]["here"]["hives"], (*doc)["hashes"]["other"]["hives"]);
    EXPECT_EQ((*doc)["state"]["squads"].size(), a.battle()->units.size());
    EXPECT_EQ((*doc)["commands"][0]["kind"], "send");

    // Reported once: later hashes differ too, but make no second file or line.
    runBoth(144);
    check.takeLocal(*a.battle());
    check.takeRemote(*a.battle(), 2, hashBattleState(*b.battle()));
    EXPECT_EQ(log.count("desync at frame"), 1u);
    EXPECT_FALSE(std::filesystem::exists(left.path() / "desync-map37-frame144.json"));
}

TEST_F(DesyncCheckTest, HashesWithNothingToCompareAreLoggedAndIgnored)
{
    runBoth(48);
    check.takeLocal(*a.battle());
    StateHash stale = hashBattleState(*b.battle());
    stale.frame = 24; // older than anything kept here
    stale.parts.clear();
    check.takeRemote(*a.battle(), 3, stale);
    StateHash far = stale;
    far.frame = 1'000'000'000;
    check.takeRemote(*a.battle(), 3, far);
    EXPECT_EQ(log.count("has nothing to compare with here; ignored"), 2u);
    EXPECT_FALSE(check.desynced());
}

TEST_F(DesyncCheckTest, ATakenFileNameIsNotWrittenOver)
{
    runBoth(24);
    ASSERT_TRUE(engine::writeFileAtomic(left.path() / "desync-map37-frame24.json", "earlier"));
    StateHash theirs = hashBattleState(*b.battle());
    theirs.parts.front().hash ^= 1;
    check.takeRemote(*a.battle(), 2, theirs);
    check.takeLocal(*a.battle());
    EXPECT_EQ(check.reportFile(), left.path() / "desync-map37-frame24-2.json");
    EXPECT_EQ(engine::readWholeFile(left.path() / "desync-map37-frame24.json"), "earlier");
}

} // namespace
} // namespace game
