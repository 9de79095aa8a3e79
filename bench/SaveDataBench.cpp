#include "engine/Log.h"
#include "game/shell/App.h"
#include "game/shell/profile/ProfileJson.h"
#include "game/shell/profile/Saves.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using nlohmann::json;

// A campaign's worth of won maps, each record holding one snapshot per second of a battle.
void fillWonMaps(game::LoginObj& profile, int maps, int seconds)
{
    for (int m = 1; m <= maps; ++m) {
        json record = {{"win", true}, {"stars", 3}, {"ended", true}, {"killed", {{"1", 120}, {"2", 80}}}};
        for (int s = 1; s <= seconds; ++s)
            record[std::to_string(s)] = {{"nanos", {{"1", 40.5 + s}, {"2", 38.25 + s}}},
                                         {"hives", {{"1", 3}, {"2", 4}}},
                                         {"items", {{"1", 9}, {"2", 11}}}};
        profile.maps_stats["map" + std::to_string(m)] = std::move(record);
    }
}

// Arguments: won maps, seconds of snapshots per map.
void prepare(game::App& app, const benchmark::State& state, const char* tag)
{
    app.documentsDir = std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()));
    fillWonMaps(app.login_obj, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// A ten-minute battle keeps 600 snapshots.
void BM_SaveDataWithBattleRecords(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepare(app, state, "od-bench-save-");
    for (auto _ : state) benchmark::DoNotOptimize(game::saveData(app));
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(app.documentsDir / "save04.json"));
    std::filesystem::remove_all(app.documentsDir);
}
BENCHMARK(BM_SaveDataWithBattleRecords)->Args({10, 300})->Args({40, 600})->Unit(benchmark::kMillisecond);

void BM_LoadDataWithBattleRecords(benchmark::State& state)
{
    engine::QuietLog quiet;
    game::App app;
    prepare(app, state, "od-bench-load-");
    game::saveData(app);
    for (auto _ : state) {
        game::App loaded;
        loaded.documentsDir = app.documentsDir;
        game::loadData(loaded);
        benchmark::DoNotOptimize(loaded.login_obj.maps_stats.size());
    }
    std::filesystem::remove_all(app.documentsDir);
}
BENCHMARK(BM_LoadDataWithBattleRecords)->Args({10, 300})->Args({40, 600})->Unit(benchmark::kMillisecond);

} // namespace
