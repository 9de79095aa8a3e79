/*
 * Times hashBattleState on a battle that a virtual-clock runtime has first played forward. Setup,
 * simulation and teardown stay outside the timed loop, and nothing steps the runtime while
 * measuring, so each iteration hashes the battle at the same frame.
 */
#include "bench/AutoplayApp.h"
#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/play/StateHash.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Depth-first search in child order; returns the first battle found as a borrowed pointer, or null
// when the tree holds none.
game::screenGame* findBattle(engine::DisplayObject& object)
{
    if (auto* b = dynamic_cast<game::screenGame*>(&object)) return b;
    if (auto* group = dynamic_cast<engine::Group*>(&object))
        for (const auto& child : group->children())
            if (game::screenGame* b = findBattle(*child)) return b;
    return nullptr;
}

// The hash a battle takes every 24 frames (online and when recording), of an autoplayed map37
// battle at the given second, when most squads are on the field.
void BM_StateHash(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("od-bench-hash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(documents);
    {
        engine::Runtime rt(std::make_shared<engine::VirtualClock>());
        game::App app;
        bench::setUpAutoplayedMap37(app, rt, documents);
        game::registerScreens(app);
        game::startGame(app);
        // 24 frames make one second: an argument of 5 asks for 120 frames, 30 for 720.
        const long long frames = state.range(0) * 24;
        game::screenGame* battle = nullptr;
        // The step cap turns a battle that never starts or stalls into a skipped benchmark instead
        // of an endless loop.
        for (int i = 0; i < 20000; ++i) {
            battle = findBattle(rt.stage());
            if (battle && battle->battleFrames >= frames) break;
            rt.step();
        }
        if (!battle || battle->battleFrames < frames) {
            state.SkipWithError("the battle did not reach that second");
        } else {
            for (auto _ : state) benchmark::DoNotOptimize(game::hashBattleState(*battle));
            state.counters["squads"] = static_cast<double>(battle->units.size());
        }
        game::stopGame(app);
    }
    // The app and runtime are already destroyed here, and the error_code overload reports a failed
    // cleanup without throwing.
    std::error_code error;
    std::filesystem::remove_all(documents, error);
}
BENCHMARK(BM_StateHash)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
