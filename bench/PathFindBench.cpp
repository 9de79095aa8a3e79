#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/path/CPathFindGraf.h"
#include "tests/game/battle/PathMaps.h"

#include <algorithm>
#include <benchmark/benchmark.h>

// Uncached searches: the cache is emptied before each one.

static void BM_FindPathGridCornerToCorner(benchmark::State& state)
{
    const engine::QuietLog quiet; // the 30 x 30 search logs that it stopped, once per run
    const int n = static_cast<int>(state.range(0));
    const auto nodes = pathmaps::makeGrid(n);
    game::CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    // Ids run from 1 to n * n, so this is the corner opposite "1": "49" for n = 7.
    const std::string goal = std::to_string(n * n);
    for (auto _ : state) {
        graf.clear();
        benchmark::DoNotOptimize(graf.findPath("1", goal));
    }
    // Each iteration repeats the same search, so the last count stands for all of them.
    state.counters["expansions"] = static_cast<double>(graf.getLastExpansions());
}
BENCHMARK(BM_FindPathGridCornerToCorner)->Arg(7)->Arg(9)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// Searches between fixed pairs of hives of a 100-hive map, one pair per iteration.
static void BM_FindPathHiveMap(benchmark::State& state)
{
    // The map and the pairs come from one seeded sequence, so a change in how many numbers the map
    // draws also changes the pairs.
    engine::Random random(7);
    const auto nodes = pathmaps::makeHiveMap(100, random);
    game::CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int k = 0; k < 64; ++k)
        pairs.emplace_back(std::to_string(random.range(1, 100)), std::to_string(random.range(1, 100)));
    std::size_t next = 0, expansions = 0, searches = 0, most = 0;
    for (auto _ : state) {
        // Wraps around: the 65th iteration takes the first pair again.
        const auto& [start, goal] = pairs[next++ % pairs.size()];
        graf.clear();
        benchmark::DoNotOptimize(graf.findPath(start, goal));
        expansions += graf.getLastExpansions();
        most = std::max(most, graf.getLastExpansions());
        ++searches;
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["expansions"] = static_cast<double>(expansions) / static_cast<double>(searches);
    state.counters["mostExpansions"] = static_cast<double>(most);
}
BENCHMARK(BM_FindPathHiveMap)->Unit(benchmark::kMicrosecond);

// The same pairs answered from the cache.
static void BM_FindPathCached(benchmark::State& state)
{
    const auto nodes = pathmaps::makeGrid(10);
    game::CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    // Fills the cache untimed. The loop must not clear the graph, or it would time full searches.
    graf.findPath("1", "100");
    for (auto _ : state) benchmark::DoNotOptimize(graf.findPath("1", "100"));
}
BENCHMARK(BM_FindPathCached);

// Every node joined to every other: each expansion reads a list as long as the map, so the
// bound counts the roads read.
static void BM_FindPathCompleteGraph(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const int n = static_cast<int>(state.range(0));
    pathmaps::Nodes nodes;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> links;
        for (int k = 0; k < n; ++k)
            if (k != i) links.push_back(std::to_string(k + 1));
        nodes.push_back(
            pathmaps::makeNode(std::to_string(i + 1), (i % 50) * 80.0, (i / 50) * 80.0, std::move(links)));
    }
    game::CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    const std::string goal = std::to_string(n);
    for (auto _ : state) {
        graf.clear();
        benchmark::DoNotOptimize(graf.findPath("1", goal));
    }
    state.counters["expansions"] = static_cast<double>(graf.getLastExpansions());
}
BENCHMARK(BM_FindPathCompleteGraph)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
