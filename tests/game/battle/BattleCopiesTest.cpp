// Copies of one battle (same map, seed and set-up) run on different games must stay alike however
// each game's wall clock paces its frames: online every game runs its own copy.

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/play/StateHash.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/startup/Startup.h"
#include "support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

std::string exact(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Every part of the state the games compare, as readable lines.
std::string stateOf(const screenGame& b)
{
    std::string s;
    for (const auto& [part, lines] : dumpBattleState(b))
        for (const std::string& line : lines) s += part + ": " + line + "\n";
    return s;
}

// One whole game holding a copy of the battle: its own App, folders and manual clock, started as
// the program starts. Each platform frame moves the clock by the wall time the game's pacing
// gives it.
struct BattleCopy
{
    BattleCopy(const std::string& kind, std::uint64_t seed, const std::string& map) : folder(kind)
    {
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = folder.path();
        app.runtime = &rt;
        app.headless = true;
        app.autoplay = true; // every side decides like the computer: many draws, many sends
        registerScreens(app);
        startGame(app);
        for (int i = 0;
             i < 600 && !(app.director.getCurrHandler() && app.director.getCurrHandler()->name == "menu");
             ++i)
            frame(engine::kFrameMs);
        GameParams params;
        params.map_name = map;
        params.seed = seed;
        battle = screenGame::create(app, rt, &params);
        rt.stage().insert(0, battle);
    }
    ~BattleCopy() { stopGame(app); }
    void frame(double wallMs)
    {
        clock->advance(wallMs);
        rt.step();
        if (battle && battle->battleFrames % 24 == 0 && battle->battleFrames != lastKept) {
            lastKept = battle->battleFrames;
            states.push_back(stateOf(*battle));
        }
    }
    bool ended() const { return app.battleOutcome && app.battleOutcome->result != "undecided"; }
    std::string battleLine() const
    {
        if (!app.battleOutcome) return "none";
        const App::BattleOutcome& o = *app.battleOutcome;
        return o.map + " " + o.result + " " + std::to_string(o.frames) + " " + exact(o.seconds);
    }

    test::TestFolder folder;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt{clock};
    App app;
    std::shared_ptr<screenGame> battle;
    std::vector<std::string> states; // every 24th battle frame
    long long lastKept = -1;
};

TEST(BattleCopiesTest, CopiesPacedDifferentlyByTheWallClockPlayTheSameBattle)
{
    engine::QuietLog quiet;
    for (const char* map : {"map1", "map19", "map36", "map21"}) {
        SCOPED_TRACE(map);
        BattleCopy even("copy-even", 7, map), uneven("copy-uneven", 7, map);
        // The uneven game stutters, catches up and draws cosmetic effects of its own.
        const double stutter[] = {5, 120, 41, 300, 16, 2};
        for (int i = 0; i < 24 * 300 && !(even.ended() && uneven.ended()); ++i) {
            even.frame(engine::kFrameMs);
            uneven.frame(stutter[i % 6]);
            if (i % 5 == 0) uneven.app.random.next();
        }
        EXPECT_TRUE(even.ended()) << "the battle is decided within 300 s";
        EXPECT_EQ(even.battleLine(), uneven.battleLine());
        const std::size_t n = std::min(even.states.size(), uneven.states.size());
        ASSERT_GT(n, 10u);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(even.states[i], uneven.states[i]) << "first difference at battle frame " << i * 24;
    }
}

} // namespace
} // namespace game
