#include "bench/AutoplayApp.h"
#include "engine/Log.h"
#include "engine/runtime/FrameTimes.h"
#include "engine/runtime/Runtime.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct BattleRun
{
    double simulatedS = 0; // unpaused battle time
    double timedMs = 0;    // start-up to the end of the battle
    double waitMs = 0;     // then, until the background writes were done
    long long frames = 0;
    std::string result;
    engine::FrameTimes work; // each frame's step, start-up frames included
};

// A whole battle on map37 with the computer playing both sides, headless on the virtual clock, set
// up as `ombrel-domains --headless --seed 1 --map map37 --autoplay` sets up the App: start-up,
// loading, then frames until the battle ends. The timed part ends with the battle; the tinted
// copies still being written in the background are waited for after it.
BattleRun playBattle(benchmark::State* state, const std::filesystem::path& documents)
{
    BattleRun run;
    // The runtime outlives the App, whose audio follows its frames.
    engine::Runtime rt(std::make_shared<engine::VirtualClock>());
    game::App app;
    bench::setUpAutoplayedMap37(app, rt, documents);
    app.worker.start(3);
    if (state) state->ResumeTiming();
    const double start = nowMs();
    game::registerScreens(app);
    game::startGame(app);
    for (int i = 0; i < 20000 && !app.battleDecided(); ++i) {
        const double frameStart = nowMs();
        rt.step();
        run.work.add(nowMs() - frameStart);
    }
    const double end = nowMs();
    if (state) state->PauseTiming();
    app.worker.finish();
    run.timedMs = end - start;
    run.waitMs = nowMs() - end;
    if (app.battleOutcome) {
        run.simulatedS = app.battleOutcome->seconds;
        run.frames = app.battleOutcome->frames;
        run.result = app.battleOutcome->result;
    }
    return run;
}

struct Totals
{
    double simulatedS = 0, timedMs = 0, waitMs = 0;
    BattleRun last;
    void add(BattleRun run)
    {
        simulatedS += run.simulatedS;
        timedMs += run.timedMs;
        waitMs += run.waitMs;
        last = std::move(run);
    }
};

// Times faster than real time (simulated seconds per wall second), also with the wait for the
// background writes counted, and the frame-time figures of the last run.
void report(benchmark::State& state, const Totals& t)
{
    state.counters["x_real_time"] = t.simulatedS / (t.timedMs / 1000);
    state.counters["x_with_writes"] = t.simulatedS / ((t.timedMs + t.waitMs) / 1000);
    state.counters["writes_wait_ms"] = t.waitMs / static_cast<double>(state.iterations());
    state.counters["battle_frames"] = static_cast<double>(t.last.frames);
    const engine::FrameTimes::Figures f = t.last.work.figures();
    state.counters["frame_median_ms"] = f.median;
    state.counters["frame_p99_ms"] = f.p99;
    state.counters["frame_worst_ms"] = f.worst;
    state.SetLabel("result=" + t.last.result);
}

std::filesystem::path benchDocuments(const char* kind)
{
    return std::filesystem::temp_directory_path() /
           ("od-battle-bench-" + std::string(kind) + "-" + std::to_string(::getpid()));
}

} // namespace

// With a fresh documents folder every time: the tinted copies are made during the run.
static void BM_AutoplayedBattle(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const auto documents = benchDocuments("fresh");
    Totals totals;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        totals.add(playBattle(&state, documents));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(documents);
    report(state, totals);
}
BENCHMARK(BM_AutoplayedBattle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// With a warm documents folder: the tinted copies (and the saves) of an untimed first run.
static void BM_AutoplayedBattleWarm(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const auto documents = benchDocuments("warm");
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents);
    playBattle(nullptr, documents);
    Totals totals;
    for (auto _ : state) {
        state.PauseTiming();
        totals.add(playBattle(&state, documents));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(documents);
    report(state, totals);
}
BENCHMARK(BM_AutoplayedBattleWarm)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
