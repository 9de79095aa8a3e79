#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"
#include "tests/game/battle/FixtureSheets.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

struct SquadArena
{
    explicit SquadArena(int squads)
    {
        root = std::filesystem::temp_directory_path() / ("od-squad-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "resources/image/sprites2");
        std::filesystem::create_directories(root / "documents");
        app.resourcesDir = root / "resources";
        app.documentsDir = root / "documents";
        // No image: sprites keep their timing, draw nothing.
        game::fixtures::registerSheet(
            app, "l1", "sprites2",
            {{"idle", 5}, {"moving", 4}, {"shooting", 3}, {"dying", 3}, {"exploded", 3}});
        battle = game::screenGame::create(app, rt, nullptr);
        const auto text =
            engine::readWholeFile(std::filesystem::path(OD_TEST_FIXTURES) / "game/battle/maps/arena.json");
        battle->doc = *game::parseMapDocument(text.value_or(""), "arena");
        battle->loadMapData();
        for (game::GamePlayer& side : battle->game_players) side.skills.clear();
        // Squads of sides 1 and 2 alternating, all within 120 x 70 of each other, standing on
        // no node (so no idle merges): every squad's step scans the whole list.
        engine::Random place(11);
        for (int i = 0; i < squads; ++i) {
            game::Squad& s = battle->addUnit(battle->nodeMap.at("2"), "l1", 1000, 1 + i % 2);
            s.x = 1000 + place.next() * 100;
            s.y = 500 + place.next() * 60;
            s.hive.reset();
            s.place();
        }
    }
    ~SquadArena()
    {
        battle->removeAll();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    game::App app;
    engine::Runtime rt{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<game::screenGame> battle;
};

} // namespace

// One frame of squad steps (every squad's unitAct, in list order, sharing one pair-scan copy as
// the frame loop does) with all squads in combat range.
static void BM_SquadStepFrame(benchmark::State& state)
{
    const engine::QuietLog quiet;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto arena = std::make_unique<SquadArena>(n);
        game::screenGame& battle = *arena->battle;
        state.ResumeTiming();
        const std::size_t count = battle.units.size();
        const game::screenGame::UnitScan scan(battle); // as the frame loop's squad pass
        for (std::size_t i = 0; i < count; ++i) battle.unitAct(*battle.units[i], engine::kFrameMs);
        state.PauseTiming();
        arena.reset();
        state.ResumeTiming();
    }
    state.counters["squads"] = n;
}
BENCHMARK(BM_SquadStepFrame)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);
