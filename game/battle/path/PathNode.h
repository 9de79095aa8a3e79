#pragma once

#include <string>
#include <vector>

namespace game {

// What the path graph reads of a battle node (road point, hive, magnet). The battle owns its
// nodes and derives them from this; the graph keeps only weak references.
struct PathNode
{
    std::string _id; // a text of decimal digits: "1", "27", ...
    double x = 0;    // world units
    double y = 0;
    // Ids this node's roads lead to. Links are one-way for the graph: a search leaves a node only
    // through its own list. The graph reads the lists (and positions) again after each of its
    // changes (see CPathFindGraf::nodesChanged), so a list may be replaced at any time before.
    std::vector<std::string> neighbors;

    int numNeighbors() const { return static_cast<int>(neighbors.size()); }
    // The entry at index i, counted from 1.
    const std::string& getNeighbor(int i) const { return neighbors.at(static_cast<std::size_t>(i - 1)); }
};

} // namespace game
