#include "engine/Log.h"
#include "game/shell/App.h"
#include "game/shell/profile/Saves.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using nlohmann::json;

// A campaign's worth of won maps, each record holding one snapshot per second of a battle of
// three sides and the neutral one (60 maps of 600 snapshots make a file of about 7 MB).
void fillWonMaps(game::LoginObj& profile, int maps, int seconds)
{
    for (int m = 1; m <= maps; ++m) {
        json record = {{"win", true}, {"stars", 3}, {"ended", true}, {"killed", {{"1", 120}, {"2", 80}}}};
        for (int s = 1; s <= seconds; ++s) {
            json nanos, hives, items;
            for (int side = 0; side <= 3; ++side) {
                const std::string g = std::to_string(side);
                nanos[g] = 40.375 + s * 0.125 + side;
                hives[g] = 3 + side;
                items[g] = 43.375 + s * 0.125 + 2 * side;
            }
            record[std::to_string(s)] = {{"nanos", nanos}, {"hives", hives}, {"items", items}};
        }
        profile.maps_stats["map" + std::to_string(m)] = std::move(record);
    }
}

// Arguments: won maps, seconds of snapshots per map. The saver's worker runs, as in the game.
void prepare(game::App& app, const benchmark::State& state, const char* tag)
{
    app.documentsDir = std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()));
    fillWonMaps(app.login_obj, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    app.saves.startWorker();
}

void finish(game::App& app, benchmark::State& state)
{
    game::waitForSaves(app);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(app.documentsDir / "save04.json"));
    std::filesystem::remove_all(app.documentsDir);
}

// What a save costs the frame that asks for it (a payment, a won battle): the file is written
// by the worker meanwhile. A late-game profile (60 won maps of ten-minute battles) must stay
// within 5 ms.
void BM_SaveDataOnTheGameThread(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepare(app, state, "od-bench-save-frame-");
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::saveData(app));
        state.PauseTiming();
        game::waitForSaves(app); // each save is measured against an idle worker
        state.ResumeTiming();
    }
    finish(app, state);
}
// A fixed count: each iteration also waits (untimed) for the worker's write.
BENCHMARK(BM_SaveDataOnTheGameThread)
    ->Args({10, 300})
    ->Args({60, 600})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The whole save until the file is on the disk, the first one of a run (every record's text is
// made) and the later ones (the texts are kept).
void BM_SaveDataUntilWritten(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepare(app, state, "od-bench-save-written-");
    for (auto _ : state) {
        game::saveData(app);
        benchmark::DoNotOptimize(game::waitForSaves(app));
    }
    finish(app, state);
}
BENCHMARK(BM_SaveDataUntilWritten)->Args({10, 300})->Args({60, 600})->Unit(benchmark::kMillisecond);

// The file saved once before the timed part.
void prepareSaved(game::App& app, const benchmark::State& state, const char* tag)
{
    prepare(app, state, tag);
    game::saveData(app);
    game::waitForSaves(app);
}

void BM_LoadDataWithBattleRecords(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepareSaved(app, state, "od-bench-load-");
    for (auto _ : state) {
        game::App loaded;
        loaded.documentsDir = app.documentsDir;
        game::loadData(loaded);
        benchmark::DoNotOptimize(loaded.login_obj.maps_stats.size());
    }
    finish(app, state);
}
BENCHMARK(BM_LoadDataWithBattleRecords)
    ->Args({10, 300})
    ->Args({60, 600})
    ->Args({40000, 0})
    ->Unit(benchmark::kMillisecond);

// The same file read by nlohmann's parser alone, with no depth bound and no profile: the floor
// that loading it is measured against.
void BM_PlainParseOfSave(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepareSaved(app, state, "od-bench-parse-");
    std::ifstream in(app.documentsDir / "save04.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text).size());
    finish(app, state);
}
BENCHMARK(BM_PlainParseOfSave)->Args({60, 600})->Args({40000, 0})->Unit(benchmark::kMillisecond);

} // namespace
