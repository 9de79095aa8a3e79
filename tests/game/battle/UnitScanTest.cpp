// The squad pass of the frame loop shares one compact copy of the squad list between the steps of
// a frame. A whole autoplayed battle played with it and without it (each step copying the list
// afresh) must go exactly the same way: same squads, places, amounts and acts after every frame.

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

struct AutoplayedBattle
{
    explicit AutoplayedBattle(const std::filesystem::path& documents)
    {
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = documents;
        app.random.reseed(3);
        app.headless = true;
        app.startMap = "map37";
        app.autoplay = true;
        app.runtime = &rt;
        registerScreens(app);
        startGame(app);
    }
    ~AutoplayedBattle() { stopGame(app); }

    static screenGame* find(engine::DisplayObject& object)
    {
        if (auto* b = dynamic_cast<screenGame*>(&object)) return b;
        if (auto* group = dynamic_cast<engine::Group*>(&object))
            for (const auto& child : group->children())
                if (screenGame* b = find(*child)) return b;
        return nullptr;
    }
    screenGame* battle() { return find(rt.stage()); }
    bool ended() const { return app.battleDecided(); }
    // Every squad as the frame left it.
    std::string squads()
    {
        std::ostringstream out;
        out.precision(17);
        if (screenGame* b = battle())
            for (const auto& s : b->units)
                out << s->_id << ' ' << s->x << ' ' << s->y << ' ' << s->nano << ' ' << s->act << ' '
                    << s->dead << ' ' << (s->hive ? s->hive->_id : "-") << '\n';
        return out.str();
    }

    engine::Runtime rt{std::make_shared<engine::VirtualClock>()};
    App app;
};

TEST(UnitScanTest, SharedScanPlaysTheBattleExactlyAsFreshCopies)
{
    const engine::QuietLog quiet;
    test::TestFolder shared("scan-shared"), fresh("scan-fresh");
    AutoplayedBattle a(shared.path()), b(fresh.path());
    int frames = 0, fights = 0;
    for (; frames < 6000 && !(a.ended() && b.ended()); ++frames) {
        if (screenGame* battle = b.battle()) battle->shareUnitScan = false;
        a.rt.step();
        b.rt.step();
        const std::string left = a.squads(), right = b.squads();
        ASSERT_EQ(left, right) << "after frame " << frames;
        fights += static_cast<int>(left.find("shooting") != std::string::npos);
    }
    EXPECT_TRUE(a.ended());
    EXPECT_GT(fights, 100) << "the battle had squads fighting in many frames";
    EXPECT_EQ(a.app.battleOutcome->frames, b.app.battleOutcome->frames);
}

} // namespace
} // namespace game
