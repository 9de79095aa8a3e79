// Two games of one online battle in lockstep compare their state hashes as the turns bring them:
// a squad's amount changed in one game at frame 100 is reported by both at the next hash (frame
// 120), each naming the other side and the part, with a line to the player and the file.

#include "OnlineGames.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/battle/squads/Squad.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using OnlineDesyncTest = test::OnlineGames;

TEST_F(OnlineDesyncTest, ASquadChangedInOneGameAtFrame100IsReportedAtTheNextHashWithTheFile)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    openOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    const int sideA = a.battle()->player_gid, sideB = b.battle()->player_gid;
    std::string changed;
    addFrameObserver(*b.battle(), [&changed](screenGame& battle) {
        if (battle.battleFrames != 100) return;
        for (const auto& s : battle.units)
            if (!s->dead && changed.empty()) {
                s->nano += 5;
                changed = s->_id;
            }
    });
    const auto reported = [&] { return log.count("desync at frame") >= 2; };
    until([&] { return reported() || a.battle()->battleFrames > 24 * 15; }, 60);
    ASSERT_FALSE(changed.empty()) << "game b ran frame 100 with a squad to change";

    EXPECT_EQ(log.count("desync at frame"), 2u) << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("desync at frame 120: side " + std::to_string(sideB) + " differs in squads"));
    EXPECT_TRUE(log.contains("desync at frame 120: side " + std::to_string(sideA) + " differs in squads"));
    EXPECT_EQ(log.count("msg: " + get_txt(a.app.language, "online_desync")), 2u);
    for (test::OnlineGame* g : {&a, &b}) {
        const std::filesystem::path file =
            g->app.documentsDir / ("desync-" + g->battle()->map_name + "-frame120.json");
        const std::optional<nlohmann::json> doc = engine::parseJson(engine::readWholeFile(file).value_or(""));
        ASSERT_TRUE(doc) << "no file " << file;
        EXPECT_EQ((*doc)["differs"], nlohmann::json::array({"squads"}));
        const std::string line = "squad=" + changed + " ";
        bool listed = false;
        for (const auto& l : (*doc)["state"]["squads"])
            listed = listed || l.get<std::string>().rfind(line, 0) == 0;
        EXPECT_TRUE(listed) << "the changed squad is in the state of " << file;
        EXPECT_TRUE((*doc)["commands"].is_array());
    }
}

} // namespace
} // namespace game
