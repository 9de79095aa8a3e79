// The squad pass of the frame loop shares one compact copy of the squad list between the steps of
// a frame. A whole autoplayed battle played with it and without it (each step copying the list
// afresh) must go exactly the same way: same squads, places, amounts and acts after every frame.

#include "engine/Log.h"
#include "game/battle/squads/Squad.h"
#include "support/HeadlessBattle.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

// Every squad as the frame left it.
std::string squadsOf(test::HeadlessBattle& game)
{
    std::ostringstream out;
    out.precision(17);
    if (screenGame* b = game.battle())
        for (const auto& s : b->units)
            out << s->_id << ' ' << s->x << ' ' << s->y << ' ' << s->nano << ' ' << s->act << ' ' << s->dead
                << ' ' << (s->hive ? s->hive->_id : "-") << '\n';
    return out.str();
}

TEST(UnitScanTest, SharedScanPlaysTheBattleExactlyAsFreshCopies)
{
    const engine::QuietLog quiet;
    test::TestFolder shared("scan-shared"), fresh("scan-fresh");
    test::HeadlessBattle a(shared.path()), b(fresh.path());
    int frames = 0, fights = 0;
    for (; frames < 6000 && !(a.ended() && b.ended()); ++frames) {
        if (screenGame* battle = b.battle()) battle->shareUnitScan = false;
        a.rt.step();
        b.rt.step();
        const std::string left = squadsOf(a), right = squadsOf(b);
        ASSERT_EQ(left, right) << "after frame " << frames;
        fights += static_cast<int>(left.find("shooting") != std::string::npos);
    }
    EXPECT_TRUE(a.ended());
    EXPECT_GT(fights, 100) << "the battle had squads fighting in many frames";
    EXPECT_EQ(a.app.battleOutcome->frames, b.app.battleOutcome->frames);
}

} // namespace
} // namespace game
