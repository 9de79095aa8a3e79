/*
 * Checks the road search of CPathFindGraf against a table of hand-computed routes and against a
 * slow reference search. A road costs the sum of its squared hop lengths, so many short hops can
 * beat one long one. The nodes belong to each test: it builds them, registers them in a graph and
 * asks for paths, and the answers are cached until something drops them, which is why tests call
 * clear() before expecting a new search. Later tests cover what changes the registry, exact
 * expansion counts on grids and random maps, and the bounds on work per search and per frame.
 */
#include "game/battle/path/CPathFindGraf.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "tests/game/battle/PathMaps.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using game::CPathFindGraf;
using game::CPathFindGrafPath;
using game::PathNode;
using Ids = std::vector<std::string>;

namespace {

// The search as the game's rules describe it, copied paths and a stably re-sorted open list,
// kept unoptimised as the reference for the real one.
struct ReferenceAnswer
{
    // Ids from start to goal, both included; empty goes with a length of -1 and means no route was
    // found.
    Ids ids;
    double length = -1;
    std::size_t expansions = 0;
};

// Grows whole paths from the start, one expansion per path taken off the open list. Both ids must
// name nodes in the list: at() throws on an unknown start, and on an unknown goal as soon as a
// neighbour is weighed.
ReferenceAnswer referenceFindPath(const pathmaps::Nodes& nodes, const std::string& start,
                                  const std::string& goal)
{
    std::map<std::string, const PathNode*> byId;
    for (const auto& node : nodes) byId[node->_id] = node.get();
    const auto squared = [](const PathNode& a, const PathNode& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    // The length is the cost so far; the estimate adds the squared straight distance to the goal.
    // That estimate is no lower bound: halfway stops on a line of 100 cost 5000, while the
    // straight hop is rated 10000. Pruning by it can therefore discard a cheaper road, and the
    // search is not a shortest-path search.
    struct Path
    {
        Ids ids;
        double length, estimate;
    };
    std::vector<std::unique_ptr<Path>> open;
    open.push_back(std::make_unique<Path>(Path{{start}, 0, 0}));
    // Length and estimate of -1 add up to a negative number, which the test for an existing result
    // below reads as "none yet".
    Path result{{}, -1, -1};
    // Cheapest length at which each node has been reached so far, over all paths.
    std::map<std::string, double> best;
    ReferenceAnswer answer;
    while (!open.empty()) {
        // Copied before the erase, which destroys the path in the list.
        const Path p = *open.front();
        open.erase(open.begin());
        ++answer.expansions;
        const PathNode& n = *byId.at(p.ids.back());
        // Neighbours are numbered from 1 and read from the last to the first, so the order of a
        // node's list can decide the route.
        for (int i = n.numNeighbors(); i >= 1; --i) {
            const std::string& m = n.getNeighbor(i);
            if (!byId.count(m)) continue; // an id naming no node leads nowhere
            // A path never visits a node twice. This also makes the search end on maps with loops,
            // and it skips links from a node to itself.
            if (std::find(p.ids.begin(), p.ids.end(), m) != p.ids.end()) continue;
            Path q = p;
            q.ids.push_back(m);
            const double hop = squared(n, *byId.at(m));
            const double rest = squared(*byId.at(m), *byId.at(goal));
            q.length = p.length + hop;
            q.estimate = q.length + rest;
            // A node reached for the first time is compared with its own new length, so it passes.
            const double b = best.count(m) ? best[m] : q.length;
            const bool resultHasLength = result.length + result.estimate >= 0;
            // An equally long path to a node is still accepted (<=), but once a result exists a
            // path must be estimated strictly below the result's length. At the goal the remaining
            // distance is 0, so only a strictly shorter road replaces the result.
            if (q.length <= b && (!resultHasLength || q.estimate < result.length)) {
                best[m] = q.length;
                if (m == goal)
                    result = q;
                else
                    open.push_back(std::make_unique<Path>(std::move(q)));
            }
        }
        // Sorts the largest estimate to the front, so of 84 and 102 the path with 102 is expanded
        // first. The sort must be stable: equal estimates keep the order in which they were added,
        // and both the route and the expansion count depend on that.
        std::stable_sort(open.begin(), open.end(),
                         [](const auto& a, const auto& b) { return a->estimate > b->estimate; });
    }
    answer.ids = result.ids;
    answer.length = result.length;
    return answer;
}

// One node of a hand-written map. The id is a borrowed pointer, so its text must outlive the spec.
struct NodeSpec
{
    const char* id;
    double x, y;
    Ids neighbors;
};

// The returned list owns the nodes; a test must keep it alive for as long as its graph should find
// them.
pathmaps::Nodes build(const std::vector<NodeSpec>& specs)
{
    pathmaps::Nodes nodes;
    for (const auto& s : specs) nodes.push_back(pathmaps::makeNode(s.id, s.x, s.y, s.neighbors));
    return nodes;
}

// Node "1" at (0, 0) and "2" at (10, 0) linked directly, and a chain "3".."12" at (0, -1)..(9, -1)
// from "1" to "2", every link both ways; `firstLinks` is the list of node "1".
std::vector<NodeSpec> chainMap(Ids firstLinks)
{
    // Node "2" links back to both "1" and the chain's end "12".
    std::vector<NodeSpec> specs{{"1", 0, 0, std::move(firstLinks)}, {"2", 10, 0, {"1", "12"}}};
    // Static because the specs returned below point into these strings.
    static const std::vector<std::string> names{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    for (int k = 0; k < 10; ++k) {
        const std::string before = k == 0 ? "1" : names[k - 1];
        const std::string after = k == 9 ? "2" : names[k + 1];
        specs.push_back({names[k].c_str(), static_cast<double>(k), -1, {before, after}});
    }
    return specs;
}

// Costs 12 on the chain map: 1 from "1" down to "3", nine hops of 1, then 1 + 1 for the diagonal
// from "12" to "2". The direct link costs 10 x 10 = 100.
Ids chainRoute()
{
    return {"1", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "2"};
}

// A row of the route table; no ids and a length of -1 mean that the search must fail.
struct RouteCase
{
    const char* name;
    std::vector<NodeSpec> map;
    std::string start, goal;
    Ids ids;
    double length;
};

class PathFindRouteTest : public testing::TestWithParam<RouteCase>
{
};

TEST_P(PathFindRouteTest, FindsTheRouteOfTheRules)
{
    const RouteCase& c = GetParam();
    const auto nodes = build(c.map);
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    // The second round asks the same question without a clear(), so a cached answer must equal the
    // searched one, failures included.
    for (int call = 0; call < 2; ++call) {
        const CPathFindGrafPath path = graf.findPath(c.start, c.goal);
        EXPECT_EQ(path.ids, c.ids) << (call ? "from the cache" : "searched");
        EXPECT_DOUBLE_EQ(path.getLength(), c.length);
        EXPECT_EQ(path.hasLength(), c.length >= 0);
    }
    // Rows without a route are left out, since some name an unregistered start or goal, on which
    // the reference would throw.
    if (!c.ids.empty()) {
        const ReferenceAnswer reference = referenceFindPath(nodes, c.start, c.goal);
        EXPECT_EQ(reference.ids, c.ids) << "the reference search disagrees with the expected route";
    }
}

// The two chain rows differ only in the list of node "1". With {"3", "2"} the direct link is read
// first and gives a result of 100; "3" is then estimated at 1 + 101 = 102 and dropped, so the
// dearer road wins. With {"2", "3"} the chain is opened before any result exists and goes on to
// win with 12. The row names become the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PathFindRouteTest,
    testing::Values(
        RouteCase{"MidwayNodeBeatsTheDirectHop",
                  {{"1", 0, 0, {"2", "3"}}, {"2", 100, 0, {"1", "3"}}, {"3", 50, 0, {"1", "2"}}},
                  "1",
                  "2",
                  {"1", "3", "2"},
                  5000},
        RouteCase{"MidwayNodeListedFirst",
                  {{"1", 0, 0, {"3", "2"}}, {"2", 100, 0, {"1", "3"}}, {"3", 50, 0, {"1", "2"}}},
                  "1",
                  "2",
                  {"1", "3", "2"},
                  5000},
        RouteCase{"ChainListedFirstLosesToTheDirectLink", chainMap({"3", "2"}), "1", "2", {"1", "2"}, 100},
        RouteCase{"DirectLinkListedFirstGivesTheChain", chainMap({"2", "3"}), "1", "2", chainRoute(), 12},
        RouteCase{"SelfPath", chainMap({"2", "3"}), "1", "1", {}, -1},
        RouteCase{"OneWayForward", {{"1", 0, 0, {"2"}}, {"2", 30, 0, {}}}, "1", "2", {"1", "2"}, 900},
        RouteCase{"OneWayBackwardFails", {{"1", 0, 0, {"2"}}, {"2", 30, 0, {}}}, "2", "1", {}, -1},
        RouteCase{"OneWayBackwardTakesAnotherRoute",
                  {{"1", 0, 0, {"2"}}, {"2", 30, 0, {"3"}}, {"3", 30, 40, {"1"}}},
                  "2",
                  "1",
                  {"2", "3", "1"},
                  1600 + 2500},
        RouteCase{"LinkBackToTheStartEndsTheSearch",
                  {{"1", 0, 0, {"2"}}, {"2", 10, 0, {"1", "1"}}, {"3", 20, 0, {"2"}}},
                  "1",
                  "3",
                  {},
                  -1},
        RouteCase{"UnknownNeighbourIdIsIgnored",
                  {{"1", 0, 0, {"99", "2"}}, {"2", 10, 0, {"99"}}},
                  "1",
                  "2",
                  {"1", "2"},
                  100},
        RouteCase{"UnregisteredGoal", {{"1", 0, 0, {"2"}}}, "1", "2", {}, -1},
        RouteCase{"UnregisteredStart", {{"1", 0, 0, {"2"}}}, "7", "1", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two banks of three points each, joined later by a bridge between "3" and "4".
pathmaps::Nodes riverMap()
{
    return build({{"1", 0, 0, {"2"}},
                  {"2", 50, 0, {"1", "3"}},
                  {"3", 100, 0, {"2"}},
                  {"4", 200, 0, {"5"}},
                  {"5", 250, 0, {"4", "6"}},
                  {"6", 300, 0, {"5"}}});
}

// A changed link list does not reach cached answers by itself; whoever changes links has to call
// clear().
TEST(PathFindCacheTest, AnswersFromTheCacheUntilClearedAfterALinkChange)
{
    const auto nodes = riverMap();
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    EXPECT_FALSE(graf.findPath("1", "6").hasLength());

    nodes[2]->neighbors = {"2", "4"}; // the bridge links "3" and "4"
    nodes[3]->neighbors = {"3", "5"};
    EXPECT_FALSE(graf.findPath("1", "6").hasLength()) << "the failure should come back from the cache";

    graf.clear();
    const CPathFindGrafPath across = graf.findPath("1", "6");
    EXPECT_EQ(across.ids, (Ids{"1", "2", "3", "4", "5", "6"}));
    // Four hops of 50 within the banks and the bridge of 100.
    EXPECT_DOUBLE_EQ(across.getLength(), 4 * 2500 + 10000);
    EXPECT_EQ(graf.findPath("6", "1").ids, (Ids{"6", "5", "4", "3", "2", "1"}));
}

// Changes both the ids and the length of a returned path, then asks again: the cached path must
// share neither with its callers.
TEST(PathFindCacheTest, CallerChangingItsPathLeavesTheCacheAlone)
{
    const auto nodes = riverMap();
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    CPathFindGrafPath first = graf.findPath("1", "3");
    ASSERT_EQ(first.ids, (Ids{"1", "2", "3"}));
    first.ids.erase(first.ids.begin());
    first.setLength(0);
    const CPathFindGrafPath second = graf.findPath("1", "3");
    EXPECT_EQ(second.ids, (Ids{"1", "2", "3"}));
    EXPECT_DOUBLE_EQ(second.getLength(), 5000);
    // At the goal nothing is left to estimate, so the best case equals the length, 2 x 2500.
    EXPECT_DOUBLE_EQ(second.getBestCase(), 5000);
}

// Walks one graph through a series of registry changes, each step building on the nodes left by
// the one before.
TEST(PathFindRegistryTest, RemovalPurgeReplacementAndDeadNodes)
{
    auto nodes = riverMap();
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    EXPECT_EQ(graf.getNodeById("2"), nodes[1]);
    EXPECT_EQ(graf.getNodeById("9"), nullptr);
    ASSERT_TRUE(graf.findPath("1", "3").hasLength());

    graf.removeExtNode("2");
    EXPECT_EQ(graf.getNodeById("2"), nullptr);
    EXPECT_FALSE(graf.findPath("1", "3").hasLength()) << "removal should drop the cached road through it";

    // A node registered again under a known id replaces the earlier one.
    nodes[2] = pathmaps::makeNode("3", 0, 30, {"1"});
    // The new "3" stands 30 from "1", hence the 900 expected below, and is linked directly from
    // it.
    graf.addExtNode(nodes[2]);
    nodes[0]->neighbors = {"3"};
    graf.clear();
    EXPECT_DOUBLE_EQ(graf.findPath("1", "3").getLength(), 900);

    // A node the battle let go of is no longer found.
    nodes[0] = pathmaps::makeNode("1", 0, 0, {});
    // The assignment above dropped the last owner of the old "1", and the new one was never
    // registered: the graph does not keep nodes alive.
    EXPECT_EQ(graf.getNodeById("1"), nullptr);
    graf.clear();
    EXPECT_FALSE(graf.findPath("3", "1").hasLength());

    // A list naming an id before it is registered leads there once it is.
    nodes[2]->neighbors = {"1", "7"};
    graf.clear();
    // At this point "3" leads only to the dead "1" and the unregistered "7", so the search has to
    // fail.
    ASSERT_FALSE(graf.findPath("3", "4").hasLength());
    const auto late = pathmaps::makeNode("7", 0, 60, {"3"});
    graf.addExtNode(late);
    // Needs no clear(), since this pair has not been asked before; registering "7" has to be
    // enough to make the existing link work.
    EXPECT_EQ(graf.findPath("3", "7").ids, (Ids{"3", "7"}));

    graf.purge();
    EXPECT_EQ(graf.getNodeById("5"), nullptr);
    // Also a pair not asked before, so no cached answer can hide the purge.
    EXPECT_FALSE(graf.findPath("4", "6").hasLength());

    // Registered again in another order, the same ids sit in other slots.
    const auto chain = build({{"1", 0, 0, {"2"}}, {"2", 0, 50, {"3"}}, {"3", 0, 100, {}}});
    CPathFindGraf again;
    pathmaps::registerAll(again, chain);
    ASSERT_EQ(again.findPath("1", "3").ids, (Ids{"1", "2", "3"}));
    again.purge();
    // Nodes "2" and "3" trade places in the order of registration, so a cached answer or link tied
    // to the old slots would name the wrong nodes.
    for (const int i : {0, 2, 1}) again.addExtNode(chain[static_cast<std::size_t>(i)]);
    again.clear(); // a purge keeps the cache
    EXPECT_EQ(again.findPath("1", "3").ids, (Ids{"1", "2", "3"}));
}

// The graph is made again only from what changed: a moved node, a node that died and one
// registered again in its slot must each still change the answer.
TEST(PathFindRegistryTest, MovedDeadAndReplacedNodesChangeTheRoad)
{
    // By "2" the road costs 2600 + 2600 = 5200, by "4" it costs 3400 + 3400 = 6800.
    auto nodes =
        build({{"1", 0, 0, {"2", "4"}}, {"2", 50, 10, {"3"}}, {"3", 100, 0, {}}, {"4", 50, -30, {"3"}}});
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    ASSERT_EQ(graf.findPath("1", "3").ids, (Ids{"1", "2", "3"}));

    // Raises the road by "2" to 4100 + 4100 = 8200, so "4" becomes the cheaper way. A move made
    // directly on the node is announced with nodesChanged().
    nodes[1]->y = 40;
    graf.nodesChanged();
    graf.clear();
    EXPECT_EQ(graf.findPath("1", "3").ids, (Ids{"1", "4", "3"}));

    nodes[3].reset(); // the battle let "4" go
    graf.clear();
    EXPECT_EQ(graf.findPath("1", "3").ids, (Ids{"1", "2", "3"}));

    // The new "4" lies on the straight line and costs 5000, against 8200 by "2".
    nodes[3] = pathmaps::makeNode("4", 50, 0, {"3"});
    graf.addExtNode(nodes[3]);
    graf.clear();
    EXPECT_EQ(graf.findPath("1", "3").ids, (Ids{"1", "4", "3"}));
}

// Adding a node that the path already holds changes nothing, a length of 0 counts as a length, and
// a clone has ids of its own.
TEST(PathFindPathTest, PathOperations)
{
    CPathFindGrafPath none;
    EXPECT_FALSE(none.hasLength());
    EXPECT_EQ(none.lastElement(), std::nullopt);
    CPathFindGrafPath path(0, 0, {"4"});
    EXPECT_TRUE(path.hasLength());
    path.addNode("9");
    path.addNode("4");
    EXPECT_EQ(path.ids, (Ids{"4", "9"}));
    EXPECT_EQ(path.lastElement(), "9");
    EXPECT_TRUE(path.containsNode("9"));
    EXPECT_FALSE(path.containsNode("5"));
    CPathFindGrafPath copy = path.clone();
    copy.addNode("5");
    EXPECT_EQ(path.ids.size(), 2u);
}

// Clears the cache first so that a real search runs and its expansion count can be compared. The
// assertion returns from this helper only, not from the calling test.
void expectSameAsReference(const pathmaps::Nodes& nodes, const std::string& start, const std::string& goal,
                           CPathFindGraf& graf)
{
    const ReferenceAnswer reference = referenceFindPath(nodes, start, goal);
    graf.clear();
    const CPathFindGrafPath path = graf.findPath(start, goal);
    // A search stopped at its bound answers by another rule, so comparing it with the reference
    // would mean nothing.
    ASSERT_LT(graf.getLastExpansions(), graf.getMaxExpansions()) << start << " to " << goal;
    EXPECT_EQ(path.ids, reference.ids) << start << " to " << goal;
    EXPECT_EQ(path.getLength(), reference.length) << start << " to " << goal;
    // With start and goal the same, the reference still walks the map without ever finding a
    // result, so its count is no measure for the graph.
    if (start != goal) {
        EXPECT_EQ(graf.getLastExpansions(), reference.expansions) << start << " to " << goal;
    }
}

TEST(PathFindReferenceTest, GridsCornerToCornerMatchTheReference)
{
    for (const int n : {7, 9}) {
        SCOPED_TRACE(n);
        const auto nodes = pathmaps::makeGrid(n);
        CPathFindGraf graf;
        pathmaps::registerAll(graf, nodes);
        expectSameAsReference(nodes, "1", std::to_string(n * n), graf);
        if (n == 7) expectSameAsReference(nodes, std::to_string(n * n), "1", graf);
    }
}

// Pins the exact amount of work: a change in the order of expansion or in the handling of ties
// shows up here even if the route stays the same.
TEST(PathFindReferenceTest, GridExpansionCountsGrowFourfoldPerRow)
{
    const std::vector<std::pair<int, std::size_t>> counts{{7, 2005}, {9, 28887}, {10, 110397}};
    for (const auto& [n, expected] : counts) {
        CPathFindGraf graf;
        const auto nodes = pathmaps::makeGrid(n);
        pathmaps::registerAll(graf, nodes);
        const CPathFindGrafPath path = graf.findPath("1", std::to_string(n * n));
        EXPECT_EQ(graf.getLastExpansions(), expected) << n << " x " << n;
        // A cheapest road takes n - 1 steps of 60 across and n - 1 of 40 down; for n = 7 that is 6
        // x 5200 = 31200.
        EXPECT_DOUBLE_EQ(path.getLength(), (n - 1) * (3600.0 + 1600.0)) << n << " x " << n;
    }
}

// Small random maps on a coarse lattice, so that equal estimates, equal lengths and points on top
// of one another are common; links are one-way or both ways, lists in random order.
pathmaps::Nodes randomSmallMap(engine::Random& random)
{
    const int count = static_cast<int>(random.range(2, 14));
    pathmaps::Nodes nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(pathmaps::makeNode(std::to_string(i + 1), 30.0 * random.range(0, 6),
                                           20.0 * random.range(0, 4), {}));
    for (int i = 0; i < count; ++i) {
        const int links = static_cast<int>(random.range(0, 4));
        for (int k = 0; k < links; ++k) {
            // May pick the node itself or one already linked, so self-links and repeated links
            // occur too.
            const auto other = static_cast<std::size_t>(random.range(0, count - 1));
            nodes[i]->neighbors.push_back(nodes[other]->_id);
            if (random.next() < 0.7) nodes[other]->neighbors.push_back(nodes[i]->_id);
        }
    }
    // Shuffles each list from its end. Without this, links would stand in the order in which the
    // nodes were handled above.
    for (auto& node : nodes) {
        for (std::size_t k = node->neighbors.size(); k > 1; --k)
            std::swap(node->neighbors[k - 1],
                      node->neighbors[static_cast<std::size_t>(random.range(0, k - 1))]);
    }
    return nodes;
}

TEST(PathFindReferenceTest, RandomSmallMapsMatchTheReference)
{
    // One generator with a fixed seed serves all the maps, so a failing map comes up again on the
    // next run, but only after the ones before it.
    engine::Random random(20261227);
    for (int map = 0; map < 300; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        const auto nodes = randomSmallMap(random);
        CPathFindGraf graf;
        pathmaps::registerAll(graf, nodes);
        // Takes every ordered pair, equal start and goal included, because links may be one-way.
        for (const auto& start : nodes)
            for (const auto& goal : nodes) expectSameAsReference(nodes, start->_id, goal->_id, graf);
        if (HasFailure()) break;
    }
}

// Checks that consecutive ids are linked in that direction and that an id with a successor has not
// occurred before it. The ids must be registered and alive. An empty list passes, so callers check
// for that separately.
bool isRoadOf(const CPathFindGraf& graf, const Ids& ids)
{
    for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
        const auto& links = graf.getNodeById(ids[k])->neighbors;
        if (std::find(links.begin(), links.end(), ids[k + 1]) == links.end()) return false;
        if (std::find(ids.begin(), ids.begin() + static_cast<long>(k), ids[k]) !=
            ids.begin() + static_cast<long>(k))
            return false;
    }
    return true;
}

TEST(PathFindBoundTest, LargeGridStopsAtTheBoundWithTheCheapestRoad)
{
    const auto nodes = pathmaps::makeGrid(30);
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    engine::LogCapture log;
    const CPathFindGrafPath path = graf.findPath("1", "900");
    EXPECT_EQ(graf.getLastExpansions(), CPathFindGraf::kDefaultMaxExpansions);
    EXPECT_EQ(log.count("findPath: search from 1 to 900 stopped after 200000 expansions"), 1u);
    // 58 hops join 59 nodes. Many such roads cost the same, so the test checks the shape and the
    // length instead of one fixed list.
    ASSERT_EQ(path.ids.size(), 59u) << "any cheapest road is 29 steps across and 29 down";
    EXPECT_EQ(path.ids.front(), "1");
    EXPECT_EQ(path.ids.back(), "900");
    EXPECT_TRUE(isRoadOf(graf, path.ids));
    EXPECT_DOUBLE_EQ(path.getLength(), 29 * (3600.0 + 1600.0));

    EXPECT_EQ(graf.findPath("1", "900").ids, path.ids);
    EXPECT_EQ(log.lines().size(), 1u) << "the bounded answer is cached like any other";
}

// The full search costs 9 + 100 = 109: the direct link is found first, and the chain's estimate of
// 10 + 101 = 111 is then refused. Stopped after one expansion, the graph answers with the truly
// cheapest road instead, 9 + 12 = 21.
TEST(PathFindBoundTest, BoundGivesTheCheapestRoadNotTheBestSoFar)
{
    // A start "13" in front of node "1" of the chain map whose search ends on the direct link.
    auto specs = chainMap({"3", "2", "13"});
    specs.push_back({"13", -3, 0, {"1"}});
    const auto nodes = build(specs);
    const ReferenceAnswer unbounded = referenceFindPath(nodes, "13", "2");
    ASSERT_EQ(unbounded.ids, (Ids{"13", "1", "2"}));
    ASSERT_EQ(unbounded.expansions, 2u);

    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    graf.setMaxExpansions(1);
    engine::LogCapture log;
    const CPathFindGrafPath path = graf.findPath("13", "2");
    Ids cheapest = chainRoute();
    cheapest.insert(cheapest.begin(), "13");
    EXPECT_EQ(path.ids, cheapest);
    EXPECT_DOUBLE_EQ(path.getLength(), 9 + 12);
    EXPECT_EQ(log.count("findPath: search from 13 to 2 stopped after 1 expansions"), 1u);
}

TEST(PathFindBoundTest, SearchEndingExactlyAtTheBoundKeepsItsAnswer)
{
    const auto nodes = pathmaps::makeGrid(7);
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    const Ids unbounded = graf.findPath("1", "49").ids;
    engine::LogCapture log;
    // The full search needs exactly 2005 expansions, so this bound must neither change the answer
    // nor log anything; one less must do both the stop and the log line.
    graf.setMaxExpansions(2005);
    graf.clear();
    EXPECT_EQ(graf.findPath("1", "49").ids, unbounded);
    EXPECT_TRUE(log.lines().empty());
    graf.setMaxExpansions(2004);
    graf.clear();
    // Only the length is compared, since the stopped search may return another of the equally
    // cheap roads.
    EXPECT_DOUBLE_EQ(graf.findPath("1", "49").getLength(), 6 * 5200.0);
    EXPECT_EQ(log.count("stopped after 2004 expansions"), 1u);
}

TEST(PathFindBoundTest, DenseMapStopsAtTheBoundOfEdgesReadInOneSearchOrInPieces)
{
    // Every node joined to every other: each expansion reads 199 roads.
    const int n = 200;
    pathmaps::Nodes nodes;
    for (int i = 1; i <= n; ++i) {
        Ids links;
        for (int k = 1; k <= n; ++k)
            if (k != i) links.push_back(std::to_string(k));
        nodes.push_back(pathmaps::makeNode(std::to_string(i), (i % 20) * 80.0, (i / 20) * 80.0, links));
    }
    const engine::QuietLog quiet;
    CPathFindGraf graf;
    pathmaps::registerAll(graf, nodes);
    const std::size_t bound = 2000, edgesPerWork = 8;
    // The bound also counts roads read, eight to a unit of work: 2000 x 8 / 199 gives 80
    // expansions, plus one that may run over.
    const std::size_t mostExpansions = bound * edgesPerWork / (n - 1) + 1;
    graf.setMaxExpansions(bound);
    const CPathFindGrafPath path = graf.findPath("1", "200");
    EXPECT_LE(graf.getLastExpansions(), mostExpansions);
    ASSERT_FALSE(path.ids.empty());
    EXPECT_TRUE(isRoadOf(graf, path.ids));
    const game::CheapestFrom* cheapest = graf.cheapestFrom("1", false);
    ASSERT_NE(cheapest, nullptr);
    EXPECT_DOUBLE_EQ(path.getLength(), cheapest->length[static_cast<std::size_t>(graf.slotOf("200"))])
        << "the stopped search answers with the cheapest road";

    // The frame's budget is spent the same way: a piece reads about budget x 8 roads.
    graf.clear();
    graf.setFrameBudget(100);
    std::optional<CPathFindGrafPath> inPieces;
    int frames = 0;
    // An empty answer means that the search goes on in the next frame; the limit of 100 frames
    // keeps a search that never finishes from hanging the test.
    for (; !inPieces && frames < 100; ++frames) {
        graf.startFrame();
        inPieces = graf.tryFindPath("1", "200");
        // Allows the budget of 100, one expansion running over (200 / 8 + 1) and one reading of
        // the whole map's roads (40000 / 8 = 5000).
        EXPECT_LE(graf.spentThisFrame(), 100 + n / edgesPerWork + 1 + n * n / edgesPerWork);
    }
    ASSERT_TRUE(inPieces);
    EXPECT_EQ(inPieces->ids, path.ids);
    EXPECT_LE(graf.getLastExpansions(), mostExpansions);
    // At no more than 125 units a frame, 2000 units take at least 16 frames.
    EXPECT_GE(frames, static_cast<int>(bound / (100 + n / edgesPerWork))) << "each frame took its share";
}

} // namespace
