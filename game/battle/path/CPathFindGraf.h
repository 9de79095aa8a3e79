#pragma once

#include "game/battle/path/CPathFindGrafPath.h"
#include "game/battle/path/PathNode.h"
#include "game/battle/path/PathSearch.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// The battle's road finder. Nodes are registered by the battle, which keeps owning them; results
// are cached per (start, goal) pair, failures included, until `clear`.
//
// The search always expands the open path of the largest estimate (length plus squared distance
// to the goal; equal estimates in the order they were opened) and keeps no closed set, so on
// grid-like maps its work grows exponentially. After `getMaxExpansions()` expansions it gives up
// and answers with the cheapest path by the same cost instead, logging one line.
class CPathFindGraf
{
public:
    static constexpr std::size_t kDefaultMaxExpansions = 200'000;

    // Registers the node under its `_id`; a node registered under the same id before is replaced.
    void addExtNode(const std::shared_ptr<PathNode>& node);
    // Unregisters the node of that id and empties the cache, as cached paths may run through it.
    void removeExtNode(const std::string& id);
    // The registered node of that id, or null (never registered, removed, or no longer alive).
    std::shared_ptr<PathNode> getNodeById(const std::string& id) const;

    // The road from start to goal, a copy the caller may change. No path (unconnected nodes,
    // start equal to goal, an id that names no registered node): empty ids, length -1.
    CPathFindGrafPath findPath(const std::string& startId, const std::string& goalId);

    // Empties the path cache; the battle calls it whenever links change.
    void clear()
    {
        cache_.clear();
        graphReady_ = false;
    }
    // Unregisters every node; leaves the cache alone.
    void purge();
    // A registered node's neighbour list or position changed: later searches read it again (the
    // cache stays). Searches read the nodes as they were at the last change of the graph
    // (registration, removal, purge, clear or this call).
    void nodesChanged() { graphReady_ = false; }

    std::size_t getMaxExpansions() const { return maxExpansions_; }
    void setMaxExpansions(std::size_t count) { maxExpansions_ = count; }
    // Paths taken off the open list by the last search that was not answered from the cache.
    std::size_t getLastExpansions() const { return lastExpansions_; }

private:
    int slotOf(const std::string& id) const;
    CPathFindGrafPath search(int start, int goal);
    const PathGraph& graph();

    // Registration order; a removed node leaves an empty slot so the numbers of the others hold.
    std::vector<std::weak_ptr<PathNode>> slots_;
    std::vector<std::string> slotIds_;
    std::unordered_map<std::string, int> slotById_;
    // Keyed by start id, "_", goal id.
    std::unordered_map<std::string, CPathFindGrafPath> cache_;
    std::size_t maxExpansions_ = kDefaultMaxExpansions;
    std::size_t lastExpansions_ = 0;
    // The nodes as integer neighbour lists, made again after each change; the search's buffers.
    PathGraph graph_;
    bool graphReady_ = false;
    bool idsChanged_ = true; // an id registered or removed since the graph was made
    PathSearch search_;
};

} // namespace game
