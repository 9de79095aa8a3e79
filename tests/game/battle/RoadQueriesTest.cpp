#include "game/battle/hives/RoadQueries.h"

#include "BattleFixture.h"
#include "PathMaps.h"
#include "engine/Random.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/map/MapDocument.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace game {
namespace {

// The path nodes as a map document: the first `hives` are hives, every fifth of them an air hive.
std::string mapText(const pathmaps::Nodes& nodes, std::size_t hives)
{
    map_obj doc = newEmptyMap();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        MapNodeRecord r;
        r.id = nodes[i]->_id;
        r.x = nodes[i]->x;
        r.y = nodes[i]->y;
        r.utype = i < hives ? "hive" : "point";
        if (i < hives && i % 5 == 3) r.htype = "air";
        r.neighbors = nodes[i]->neighbors;
        doc.nodes.push_back(std::move(r));
    }
    return encodeMapDocument(doc);
}

// What the queries answered before they searched only the candidates that can win: a search to
// every candidate in list order, the first of the least length kept.
Hive* searchEveryCandidate(screenGame& b, const BattleNode& from, int g, bool same)
{
    Hive* best = nullptr;
    double bestLength = 0;
    for (const auto& n : b.nodes) {
        Hive* hive = screenGame::asHive(n.get());
        if (!hive || hive->dead || (hive->gid == g) != same) continue;
        const CPathFindGrafPath path = b.pathGraf.findPath(from._id, hive->_id);
        if (path.ids.empty()) continue;
        if (!best || path.getLength() < bestLength) best = hive, bestLength = path.getLength();
    }
    return best;
}

Hive* nearestAirEveryCandidate(screenGame& b, const BattleNode& from, int g, bool same)
{
    Hive* best = nullptr;
    double limit = 1e300;
    for (const auto& n : b.nodes) {
        Hive* hive = screenGame::asHive(n.get());
        if (!hive || hive->dead || hive->htype != "air" || (hive->gid == g) != same) continue;
        const double d2 = (hive->x - from.x) * (hive->x - from.x) + (hive->y - from.y) * (hive->y - from.y);
        if (d2 >= limit || b.pathGraf.findPath(from._id, hive->_id).ids.empty()) continue;
        limit = d2;
        best = hive;
    }
    return best;
}

// The budgeted query asked once a frame with a small budget, as the AI asks it, until it answers.
template <typename Query>
std::pair<Hive*, int> askUntilAnswered(screenGame& b, std::size_t budget, Query query)
{
    for (int frames = 1; frames <= 100000; ++frames) {
        b.pathGraf.setFrameBudget(budget);
        b.pathGraf.startFrame();
        if (const std::optional<Hive*> answer = query()) return {*answer, frames};
    }
    ADD_FAILURE() << "no answer";
    return {nullptr, 0};
}

class RoadQueriesTest : public BattleFixture
{
};

TEST_F(RoadQueriesTest, AnswersAreThoseOfASearchToEveryCandidateWithOrWithoutABudget)
{
    engine::Random random(11);
    struct Case
    {
        const char* name;
        pathmaps::Nodes nodes;
        std::size_t hives;
        std::size_t maxExpansions; // small bounds make some searches stop and take the cheapest path
    } cases[] = {
        {"hive map", pathmaps::makeHiveMap(24, random), 24, CPathFindGraf::kDefaultMaxExpansions},
        {"grid of hives, equal lengths everywhere", pathmaps::makeGrid(6), 36, 400},
        {"grid with road points", pathmaps::makeGrid(7), 30, CPathFindGraf::kDefaultMaxExpansions},
    };
    // One-way links and a hive no road reaches.
    cases[2].nodes[3]->neighbors.erase(cases[2].nodes[3]->neighbors.begin());
    cases[2].nodes[0]->neighbors.clear();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        shipText("map5", mapText(c.nodes, c.hives));
        auto battle = openLoaded("map5");
        battle->pathGraf.setMaxExpansions(c.maxExpansions);
        std::vector<Hive*> hives;
        for (const auto& n : battle->nodes)
            if (Hive* h = screenGame::asHive(n.get())) hives.push_back(h);
        ASSERT_EQ(hives.size(), c.hives);
        for (Hive* h : hives) h->gid = static_cast<int>(random.range(0, 3));
        hives[5]->dead = true;

        int waits = 0;
        for (const auto& from : battle->nodes) {
            for (const int g : {0, 1, 2}) {
                for (const bool same : {false, true}) {
                    battle->pathGraf.clear();
                    const auto [waited, frames] = askUntilAnswered(
                        *battle, 150, [&] { return nearestReachableHive(*battle, *from, g, same, true); });
                    const auto [air, airFrames] = askUntilAnswered(*battle, 150, [&] {
                        return nearestReachableAirHive(*battle, *from, g, same, 1e150, true);
                    });
                    waits += frames + airFrames - 2;
                    Hive* unbudgeted = battle->getNearestReachableHive(*from, g, same);
                    battle->pathGraf.clear();
                    Hive* expected = searchEveryCandidate(*battle, *from, g, same);
                    EXPECT_EQ(unbudgeted, expected) << "from " << from->_id << " g " << g << " same " << same;
                    EXPECT_EQ(waited, expected) << "from " << from->_id << " g " << g << " same " << same;
                    EXPECT_EQ(air, nearestAirEveryCandidate(*battle, *from, g, same)) << "from " << from->_id;
                }
            }
        }
        EXPECT_GT(waits, 0) << "the small budget made some queries wait";
    }
}

TEST_F(RoadQueriesTest, StoppedSearchesAreLoggedOnceASecondWithACount)
{
    shipText("map5", mapText(pathmaps::makeGrid(8), 0));
    auto battle = openLoaded("map5");
    CPathFindGraf& graf = battle->pathGraf;
    graf.setMaxExpansions(10);
    for (const char* goal : {"64", "63", "62", "61"}) graf.findPath("1", goal);
    EXPECT_EQ(log.count("stopped after 10 expansions"), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    graf.findPath("1", "60");
    EXPECT_EQ(
        log.count(
            "findPath: search from 1 to 60 stopped after 10 expansions; taking the cheapest path (and 3 "
            "more searches since the last such line)"),
        1u);
}

TEST_F(RoadQueriesTest, AutoplayedBattleOnABigGridKeepsItsSearchesWithinTheFrameBudget)
{
    // 144 hives on a grid, one squad of each side in opposite corners, and a budget smaller than
    // most searches.
    const pathmaps::Nodes grid = pathmaps::makeGrid(12);
    map_obj doc = *parseMapDocument(mapText(grid, grid.size()), "grid");
    doc.units = {{"l1", 1, 20, "1"}, {"l1", 2, 20, "400"}};
    shipText("map5", encodeMapDocument(doc));
    app.autoplay = true;
    auto battle = openLoaded("map5");
    const std::size_t budget = 500;
    battle->pathGraf.setFrameBudget(budget);
    std::size_t most = 0, total = 0;
    const std::size_t capturedBefore = battle->getHivesByGid(0).size();
    for (int i = 0; i < 480; ++i) {
        frame();
        most = std::max(most, battle->pathGraf.spentThisFrame());
        total += battle->pathGraf.spentThisFrame();
    }
    // A frame ends its last search piece within the budget; a search that stopped adds one
    // cheapest-path search, and a start's cheapest lengths are made whole.
    EXPECT_LE(most, budget + 2 * grid.size());
    EXPECT_GT(total, 20 * budget) << "the computer sides searched";
    EXPECT_LT(battle->getHivesByGid(0).size(), capturedBefore) << "and took hives meanwhile";
}

} // namespace
} // namespace game
