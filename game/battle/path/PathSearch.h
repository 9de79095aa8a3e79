#pragma once

#include "game/battle/path/OpenList.h"
#include "game/battle/path/PathNode.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// The graph as the searches read it, made once per change of the graph: each registered node's
// position and its neighbour list as slot numbers, ids that name no live registered node left out.
struct PathGraph
{
    struct Edge
    {
        int to;     // the end slot
        double hop; // the squared length
    };
    std::vector<double> x, y;
    std::vector<int> firstEdge; // slot -> its first edge; one more entry ends the last slot's edges
    std::vector<Edge> edges;    // each node's in the order of its list
    std::size_t mostEdges = 0;  // the longest neighbour list

    // `idsChanged`: an id was registered or removed since the last build, so every list's ids are
    // looked up again; otherwise only the lists that changed are.
    void build(const std::vector<std::weak_ptr<PathNode>>& slots,
               const std::unordered_map<std::string, int>& slotById, bool idsChanged);
    std::size_t nodes() const { return x.size(); }

private:
    // Each slot's neighbour list as last read, and the slots its ids named then (-1: none).
    std::vector<std::vector<std::string>> readIds_;
    std::vector<std::vector<int>> readSlots_;
    std::vector<char> alive_; // whether each slot's node was alive then
};

// Search work counted in expansions. An expansion reads its node's whole neighbour list, so on a
// dense map (hundreds of roads at a node) the edges read are what costs: past
// kEdgesPerExpansion per expansion, they are what is counted.
inline constexpr std::size_t kEdgesPerExpansion = 8;
inline std::size_t searchWork(std::size_t expansions, std::size_t edgesRead)
{
    return std::max(expansions, (edgesRead + kEdgesPerExpansion - 1) / kEdgesPerExpansion);
}

// Every node's cheapest length from one start (Dijkstra over the squared hop lengths): no road
// from the start to a node costs less. `order` holds the nodes reached, the start first, in
// order of that length; `length` is infinite for a node not reached.
struct CheapestFrom
{
    std::vector<double> length;
    std::vector<int> order;
};
void findCheapestFrom(const PathGraph& graph, int start, CheapestFrom& out);

// Uncached searches between two slots of a prepared graph. Its buffers are kept from one search
// to the next.
class PathSearch
{
public:
    // The graph's own search. False when it stopped after `maxExpansions` of work (see
    // searchWork) with paths still open.
    bool runBounded(const PathGraph& graph, int start, int goal, std::size_t maxExpansions);
    // The same search in pieces: `begin`, then `advance` until it is no longer paused. Each
    // piece runs until about `more` of work is done; the answer is the one runBounded gives. The
    // graph must stay the same between the pieces.
    enum class Progress
    {
        finished, // route() holds the answer
        stopped,  // `maxExpansions` were reached with paths still open
        paused    // `more` expansions ran: call advance again
    };
    void begin(const PathGraph& graph, int start, int goal);
    Progress advance(const PathGraph& graph, std::size_t maxExpansions, std::size_t more);
    // The cheapest path by the same cost (Dijkstra over squared hop lengths).
    void runCheapest(const PathGraph& graph, int start, int goal);

    std::size_t expansions() const { return expansions_; }
    std::size_t work() const { return searchWork(expansions_, edgesRead_); }
    bool found() const { return !route_.empty(); }
    // Slot numbers from start to goal; empty when no path was found.
    const std::vector<int>& route() const { return route_; }
    double length() const { return length_; }

private:
    // A path as a link to the path it extends.
    struct Step
    {
        int node;
        int parent;
        double length;
    };

    bool isOnPath(int step, int slot) const;
    void takeRoute(int lastStep);

    std::vector<Step> steps_;
    OpenList open_;
    // A node's best length so far and its squared distance to the goal, read together.
    struct Costs
    {
        double best, rest;
    };
    std::vector<Costs> costs_;
    std::vector<int> candidates_; // the edges of one expansion that passed the screening
    std::vector<double> best_;    // the cheapest search's costs so far
    std::vector<int> parent_;
    std::vector<char> settled_;
    std::vector<std::pair<double, int>> queue_;
    std::size_t expansions_ = 0;
    std::size_t edgesRead_ = 0;
    int goal_ = -1;
    int result_ = -1; // the step that reached the goal so far, and its length
    double resultLength_ = -1;
    std::vector<int> route_;
    double length_ = -1;
};

} // namespace game
