#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

// A whole battle on map37 with the computer playing both sides, headless on the virtual clock
// (as `--headless --seed 1 --map map37 --autoplay`): start-up, loading, then frames until the battle
// ends. Reports simulated battle seconds per wall second.
static void BM_AutoplayedBattle(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const auto documents =
        std::filesystem::temp_directory_path() / ("od-battle-bench-" + std::to_string(::getpid()));
    double simulated = 0;
    long long frames = 0;
    std::string result;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        {
            // The runtime outlives the App, whose audio follows its frames.
            engine::Runtime rt(std::make_shared<engine::VirtualClock>());
            game::App app;
            app.resourcesDir = OD_RESOURCES;
            app.documentsDir = documents;
            app.random.reseed(1);
            app.headless = true;
            app.startMap = "map37";
            app.autoplay = true;
            app.runtime = &rt;
            state.ResumeTiming();
            game::registerScreens(app);
            game::startGame(app);
            const auto ended = [&app] {
                return app.battleOutcome && app.battleOutcome->result != "undecided";
            };
            for (int i = 0; i < 20000 && !ended(); ++i) rt.step();
            state.PauseTiming();
            if (app.battleOutcome) {
                simulated += app.battleOutcome->seconds;
                frames = app.battleOutcome->frames;
                result = app.battleOutcome->result;
            }
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(documents);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["battle_frames"] = static_cast<double>(frames);
    state.SetLabel("result=" + result);
}
BENCHMARK(BM_AutoplayedBattle)->Unit(benchmark::kSecond)->Iterations(2);
