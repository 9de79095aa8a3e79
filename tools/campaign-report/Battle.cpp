/*
 * Plays one mission to its end or to a cap of battle time inside a headless game, and turns the
 * outcome into one line of text and back. The profile, map and seed are all in place before the
 * game starts, then a single predicate both samples the hive count and decides when stepping
 * stops.
 */
#include "Battle.h"

#include "HeadlessGame.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/screenGame.h"
#include "game/shell/profile/Saves.h"

#include <algorithm>
#include <sstream>

namespace report {

namespace {

constexpr long long kOpenWithin = 2000; // frames

// A negative side counts the hives of every side.
int hivesOf(const game::screenGame& b, int side)
{
    return static_cast<int>(std::count_if(b.nodes.begin(), b.nodes.end(), [&](const auto& n) {
        return n->utype == "hive" && (side < 0 || n->gid == side);
    }));
}

} // namespace

BattleResult playBattle(const std::filesystem::path& resources, const std::string& save,
                        const std::string& map, std::uint64_t seed, double capSeconds)
{
    // Declared before the game, so the folder outlives it and is removed only after the game has
    // stopped.
    ScratchFolder documents("campaign-report-battle");
    engine::writeFileAtomic(documents.path() / game::kSaveFile, save);
    HeadlessGame g(resources, documents.path());
    g.app.startMap = map;
    g.app.autoplay = true;
    g.app.random.reseed(seed);
    g.start();

    BattleResult r;
    std::shared_ptr<game::screenGame> battle;
    if (!g.stepUntil([&] { return (battle = g.battle()) != nullptr; }, kOpenWithin)) return r;
    r.mapHives = hivesOf(*battle, -1);
    const auto decided = [&] {
        r.peakHives = std::max(r.peakHives, hivesOf(*battle, battle->player_gid));
        // An unset ended flag counts as still running.
        return battle->stats.ended.value_or(false) || battle->battleMs > capSeconds * 1000;
    };
    // The frame limit ends the loop even if battle time stalls: a cap of 1200 seconds gives 28800
    // + 2000 = 30800 frames.
    g.stepUntil(decided, static_cast<long long>(capSeconds * 24) + kOpenWithin);
    r.hives = hivesOf(*battle, battle->player_gid);
    r.seconds = battle->battleMs / 1000;
    if (g.app.battleOutcome) r.result = g.app.battleOutcome->result;
    return r;
}

std::string resultLine(const BattleResult& r)
{
    std::ostringstream out;
    out << r.result << ' ' << r.seconds << ' ' << r.hives << ' ' << r.peakHives << ' ' << r.mapHives;
    return out.str();
}

BattleResult parseResultLine(const std::string& line)
{
    std::istringstream in(line);
    BattleResult r;
    // A line cut short yields the defaults, not the fields read so far.
    if (!(in >> r.result >> r.seconds >> r.hives >> r.peakHives >> r.mapHives)) return {};
    return r;
}

} // namespace report
