#include "bench/AutoplayApp.h"
#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/FrameTimes.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

// A map of columns x rows hives, each joined to its neighbours across and down, spread over the
// world; the player's squad in the top left corner, the computer's in the bottom right.
game::map_obj gridMap(int columns, int rows)
{
    game::map_obj doc = game::newEmptyMap();
    const auto id = [columns](int row, int col) { return std::to_string(row * columns + col + 1); };
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            game::MapNodeRecord r;
            r.id = id(row, col);
            r.x = 24 + col * 2000.0 / columns;
            r.y = 12 + row * 1000.0 / rows;
            r.utype = "hive";
            if (col > 0) r.neighbors.push_back(id(row, col - 1));
            if (col + 1 < columns) r.neighbors.push_back(id(row, col + 1));
            if (row > 0) r.neighbors.push_back(id(row - 1, col));
            if (row + 1 < rows) r.neighbors.push_back(id(row + 1, col));
            doc.nodes.push_back(std::move(r));
        }
    }
    doc.units = {{"l1", 1, 20, "1"}, {"l1", 2, 20, std::to_string(columns * rows)}};
    return doc;
}

// The battle screen the director shows, or null.
const game::screenGame* shownBattle(const game::App& app)
{
    const game::ScreenObj* screen = app.director.getCurrHandler();
    if (!screen) return nullptr;
    for (const auto& child : screen->children())
        if (const auto* battle = dynamic_cast<const game::screenGame*>(child.get())) return battle;
    return nullptr;
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// A battle on a grid of hives with the computer playing both sides, as `ombrel-domains --headless
// --seed 1 --map map99 --autoplay` plays it with the grid as the documents' map99: the work of
// each of the battle's frames (start-up and loading left out) until the battle ends or the frame
// limit. Arguments: columns, rows, most frames.
static void BM_AutoplayedGridBattle(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const auto documents =
        std::filesystem::temp_directory_path() / ("od-grid-bench-" + std::to_string(::getpid()));
    engine::FrameTimes work;
    long long frames = 0, overBudget = 0;
    std::string result;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(documents);
        engine::writeFileAtomic(documents / "map99.json",
                                game::encodeMapDocument(gridMap(static_cast<int>(state.range(0)),
                                                                static_cast<int>(state.range(1)))));
        engine::Runtime rt(std::make_shared<engine::VirtualClock>());
        game::App app;
        bench::setUpAutoplayedMap37(app, rt, documents);
        app.startMap = "map99";
        app.worker.start(3);
        game::registerScreens(app);
        game::startGame(app);
        state.ResumeTiming();
        work = {};
        overBudget = 0;
        for (long long i = 0; i < 200000 && !app.battleDecided(); ++i) {
            const auto* battle = shownBattle(app);
            const bool fighting = battle && battle->battleFrames > 0;
            if (fighting && battle->battleFrames >= state.range(2)) break;
            const double start = nowMs();
            rt.step();
            if (!fighting) continue;
            const double ms = nowMs() - start;
            work.add(ms);
            overBudget += ms > engine::kFrameMs;
        }
        state.PauseTiming();
        app.worker.finish();
        const auto* battle = shownBattle(app);
        frames = battle ? battle->battleFrames : 0;
        result = app.battleOutcome ? app.battleOutcome->result : "undecided";
        state.ResumeTiming();
    }
    std::filesystem::remove_all(documents);
    const engine::FrameTimes::Figures f = work.figures();
    state.counters["hives"] = static_cast<double>(state.range(0) * state.range(1));
    state.counters["battle_frames"] = static_cast<double>(frames);
    state.counters["frame_median_ms"] = f.median;
    state.counters["frame_p99_ms"] = f.p99;
    state.counters["frame_worst_ms"] = f.worst;
    state.counters["frames_over_41.7ms"] = static_cast<double>(overBudget);
    state.SetLabel("result=" + result);
}
BENCHMARK(BM_AutoplayedGridBattle)
    ->Args({10, 10, 20000})
    ->Args({40, 25, 6000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
