#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"
#include "tests/game/battle/PathMaps.h"

#include <benchmark/benchmark.h>

namespace {

// The 100-hive road map of the path benchmarks as a map document: the first 100 nodes are hives.
game::map_obj hiveMapDocument()
{
    engine::Random random(7);
    game::map_obj doc = game::newEmptyMap();
    int index = 0;
    for (const auto& node : pathmaps::makeHiveMap(100, random)) {
        game::MapNodeRecord r;
        r.id = node->_id;
        r.x = node->x;
        r.y = node->y;
        r.utype = index++ < 100 ? "hive" : "point";
        r.neighbors = node->neighbors;
        doc.nodes.push_back(std::move(r));
    }
    return doc;
}

} // namespace

// Decoding the document text of a 100-hive map.
static void BM_ParseHiveMapDocument(benchmark::State& state)
{
    const std::string text = game::encodeMapDocument(hiveMapDocument());
    for (auto _ : state) benchmark::DoNotOptimize(game::parseMapDocument(text, "bench"));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseHiveMapDocument)->Unit(benchmark::kMillisecond);

// Decoding the document of an n x n grid of road points, each joined to the next across and
// down: the time should grow in step with the count of nodes.
static void BM_ParseGridMapDocument(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    game::map_obj doc = game::newEmptyMap();
    const auto id = [n](int row, int col) { return std::to_string(row * n + col + 1); };
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            game::MapNodeRecord r;
            r.id = id(row, col);
            r.x = col * 120.0;
            r.y = row * 120.0;
            r.utype = "point";
            if (col + 1 < n) r.neighbors.push_back(id(row, col + 1));
            if (row + 1 < n) r.neighbors.push_back(id(row + 1, col));
            doc.nodes.push_back(std::move(r));
        }
    const std::string text = game::encodeMapDocument(doc);
    for (auto _ : state) benchmark::DoNotOptimize(game::parseMapDocument(text, "bench"));
    state.SetComplexityN(static_cast<benchmark::IterationCount>(n) * n);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseGridMapDocument)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Building the battle from that document (nodes, path graph registration, the final redraw).
static void BM_LoadHiveMapData(benchmark::State& state)
{
    const engine::QuietLog quiet;
    game::App app;
    engine::Runtime rt(std::make_shared<engine::ManualClock>());
    const game::map_obj doc = hiveMapDocument();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = game::screenGame::create(app, rt, nullptr);
        fresh->doc = doc;
        state.ResumeTiming();
        fresh->loadMapData();
        benchmark::DoNotOptimize(fresh->nodes.size());
    }
    state.counters["nodes"] = static_cast<double>(doc.nodes.size());
}
BENCHMARK(BM_LoadHiveMapData)->Unit(benchmark::kMillisecond);

// One redraw of the connections on the loaded map, as every link change runs it.
static void BM_RedrawConnectionsHiveMap(benchmark::State& state)
{
    const engine::QuietLog quiet;
    game::App app;
    engine::Runtime rt(std::make_shared<engine::ManualClock>());
    auto battle = game::screenGame::create(app, rt, nullptr);
    battle->doc = hiveMapDocument();
    battle->loadMapData();
    for (auto _ : state) battle->redrawConnections();
}
BENCHMARK(BM_RedrawConnectionsHiveMap)->Unit(benchmark::kMicrosecond);
