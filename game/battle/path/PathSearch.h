#pragma once

#include "game/battle/path/PathNode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// One uncached search between two registered nodes, on the graph's slot numbers. Nodes are read
// lazily, once per search: a node's position when it is first reached, its neighbour list when it
// is first expanded. Neighbour ids that name no live registered node are ignored.
class PathSearch
{
public:
    PathSearch(const std::vector<std::weak_ptr<PathNode>>& slots,
               const std::unordered_map<std::string, int>& slotById, int start, int goal);

    // The graph's own search. False when it stopped after `maxExpansions` with paths still open.
    bool runBounded(std::size_t maxExpansions);
    // The cheapest path by the same cost (Dijkstra over squared hop lengths).
    void runCheapest();

    std::size_t expansions() const { return expansions_; }
    bool found() const { return !route_.empty(); }
    // Slot numbers from start to goal; empty when no path was found.
    const std::vector<int>& route() const { return route_; }
    double length() const { return length_; }

private:
    struct Edge
    {
        int to;
        double hop; // squared length
    };
    struct NodeInfo
    {
        std::shared_ptr<const PathNode> node;
        double rest = 0; // squared distance to the goal
        int firstEdge = -1;
        int edgeCount = 0;
        bool loaded = false;
        bool edgesLoaded = false;
    };
    // A path as a link to the path it extends.
    struct Step
    {
        int node;
        int parent;
        double length;
    };

    bool load(int slot);
    void loadEdges(int slot);
    bool isOnPath(int step, int slot) const;
    void takeRoute(int lastStep);

    const std::vector<std::weak_ptr<PathNode>>& slots_;
    const std::unordered_map<std::string, int>& slotById_;
    int start_;
    int goal_;
    std::vector<NodeInfo> info_;
    std::vector<Edge> edges_;
    std::vector<Step> steps_;
    std::size_t expansions_ = 0;
    std::vector<int> route_;
    double length_ = -1;
};

} // namespace game
