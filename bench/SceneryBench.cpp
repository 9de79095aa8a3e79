/*
 * Times a battle full of scenery in two ways: the movers' step alone, and a whole runtime frame.
 * Both benchmarks build a SceneryBattle, which writes a generated map into a temporary folder,
 * creates the battle from it and steps a hand-driven clock until the battle has loaded. Setup and
 * teardown lie outside the timed loops.
 */
#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// The busiest scenery a map can hold: the jungle's rain, two of every prop kind and three magnets'
// particles, around four hives.
game::map_obj sceneryDocument()
{
    game::map_obj doc = game::newEmptyMap();
    doc.tag = "Scenery";
    doc.domain = "jungle";
    const auto node = [&](const char* id, double x, double y, const char* utype,
                          std::vector<std::string> neighbors) {
        game::MapNodeRecord r;
        r.id = id;
        r.x = x;
        r.y = y;
        r.utype = utype;
        r.neighbors = std::move(neighbors);
        doc.nodes.push_back(r);
    };
    // Links are written at both ends: 1 and 3 name 5, and 5 names them back; 2, 4 and 6 do the
    // same. Node 7 stands alone.
    node("1", 300, 300, "hive", {"5"});
    node("2", 300, 800, "hive", {"6"});
    node("3", 1700, 300, "hive", {"5"});
    node("4", 1700, 800, "hive", {"6"});
    node("5", 1000, 300, "magnet", {"1", "3"});
    node("6", 1000, 800, "magnet", {"2", "4"});
    node("7", 1000, 550, "magnet", {});
    // x moves on after each prop, not each kind, so no two share a column: the cannons stand at
    // (150, 200) and (260, 650), and the sixteenth prop at x = 1800.
    double x = 150;
    for (const char* kind : {"cannon", "oilpump", "spine", "fan", "hely", "train", "plane", "cloud"})
        for (double y : {200.0, 650.0}) {
            doc.stuff.push_back({kind, x, y, std::string(kind) == "cannon" ? 1.5 : 1, std::nullopt});
            x += 110;
        }
    return doc;
}

struct SceneryBattle
{
    SceneryBattle()
    {
        // The process id keeps two runs at the same time out of each other's folder, which the
        // destructor deletes.
        root = std::filesystem::temp_directory_path() / ("od-scenery-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = root;
        for (const char* id : {"l1", "l2", "h1", "h2"}) game::add_decor(app, id, "sprites2", 1);
        game::add_decor(app, "stuff1", "sprites1", 0);
        for (const char* id : {"stuff2", "stuff3", "stuff4"}) game::add_decor(app, id, "sprites1", 1);
        app.sprites.attach(rt);
        game::writeMapDocument(app, "map90", sceneryDocument());
        game::GameParams params;
        params.map_name = "map90";
        battle = game::screenGame::create(app, rt, &params);
        // Loading takes frames, so they are run until it is done; the cap of 50 keeps a load that
        // never ends from hanging the benchmark.
        for (int i = 0; i < 50 && !battle->loaded(); ++i) frame();
        // Both sides hold hives and the computer sides rest, so the battle runs on unchanged.
        battle->ai = false;
        using Owner = std::pair<const char*, int>;
        // Hives take the side directly, other nodes go through setGid, and an id without a node is
        // skipped. Magnets 5 and 6 get owners here, which the movers' benchmark needs for its
        // pull.
        for (const auto& [id, side] : {Owner{"1", 1}, Owner{"3", 2}, Owner{"5", 1}, Owner{"6", 2}}) {
            game::BattleNode* n = battle->node(id);
            if (auto* hive = game::screenGame::asHive(n))
                hive->gid = side;
            else if (n)
                battle->setGid(*n, side);
        }
        battle->updateLimits();
        frame();
    }
    ~SceneryBattle()
    {
        // Runs while the app, runtime and clock still exist, as members are destroyed only after
        // this body.
        battle->removeAll();
        std::filesystem::remove_all(root);
    }
    void frame()
    {
        // Each frame sees exactly one frame's worth of time, however long the real one took.
        clock->advance(engine::kFrameMs);
        rt.step();
    }

    std::filesystem::path root;
    game::App app;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Built from clock, which therefore has to stay declared above it.
    engine::Runtime rt{clock};
    std::shared_ptr<game::screenGame> battle;
};

} // namespace

// The movers' step of one frame with the owned magnets' pull, as the frame loop runs them.
static void BM_SceneryMoversStep(benchmark::State& state)
{
    // Declared before the battle, so it outlives it and also mutes the log lines of setup and
    // teardown.
    const engine::QuietLog quiet;
    SceneryBattle s;
    game::screenGame& b = *s.battle;
    for (auto _ : state) {
        for (const auto& n : b.nodes)
            if (n->utype == "magnet" && n->gid != 0) game::pullParticles(b, *n);
        game::turnMovers(b, engine::kFrameMs);
    }
    state.counters["movers"] = static_cast<double>(b.scenery.movers.size());
}
BENCHMARK(BM_SceneryMoversStep)->Unit(benchmark::kMicrosecond);

// One whole frame of the runtime on that map: transitions (cannons, helicopters), animations and
// the battle's frame loop with its squads and scenery.
static void BM_SceneryBattleFrame(benchmark::State& state)
{
    const engine::QuietLog quiet;
    SceneryBattle s;
    for (auto _ : state) s.frame();
    // Both counts are taken after the last frame, so they show the final state and not an average.
    state.counters["movers"] = static_cast<double>(s.battle->scenery.movers.size());
    state.counters["squads"] = static_cast<double>(s.battle->units.size());
}
BENCHMARK(BM_SceneryBattleFrame)->Unit(benchmark::kMicrosecond);
