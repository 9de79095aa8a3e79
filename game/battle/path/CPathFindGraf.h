#pragma once

#include "game/battle/path/CPathFindGrafPath.h"
#include "game/battle/path/PathNode.h"
#include "game/battle/path/PathSearch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// The battle's road finder. Nodes are registered by the battle, which keeps owning them; results
// are cached per (start, goal) pair, failures included, until `clear`.
//
// The search always expands the open path of the largest estimate (length plus squared distance
// to the goal; equal estimates in the order they were opened) and keeps no closed set, so on
// grid-like maps its work grows exponentially. After `getMaxExpansions()` of work (expansions,
// or on a dense map the edges read over kEdgesPerExpansion: see searchWork) it gives up and
// answers with the cheapest path by the same cost instead, logging a line (at most one a
// second, with the count of the others).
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
        pendingName_.clear();
    }
    // Unregisters every node; leaves the cache alone.
    void purge();
    // A registered node's neighbour list or position changed: later searches read it again (the
    // cache stays). Searches read the nodes as they were at the last change of the graph
    // (registration, removal, purge, clear or this call).
    void nodesChanged() { graphReady_ = false; }

    // A frame's budget of work (see searchWork) for the searches that may wait (the AI's): `tryFindPath`
    // answers only while some of it is left (cheapestFrom too, when it may wait), and every
    // search spends from it. Until the first startFrame the budget is unlimited.
    static constexpr std::size_t kDefaultFrameBudget = 150'000; // about 5 ms
    void setFrameBudget(std::size_t expansions) { frameBudget_ = expansions; }
    void startFrame()
    {
        budget_ = frameBudget_;
        spentThisFrame_ = 0;
    }
    std::size_t budgetLeft() const { return budget_; }
    // What every search since startFrame spent, those that may not wait included.
    std::size_t spentThisFrame() const { return spentThisFrame_; }
    // findPath's answer, or none when the frame's budget ran out first: the search then goes on
    // at the next call (of any pair), where it stopped, and its answer is the one findPath gives.
    std::optional<CPathFindGrafPath> tryFindPath(const std::string& startId, const std::string& goalId);
    // The cheapest lengths from the node of that id to every node, by slot (see slotOf); none
    // when the id names no live node, or, with `mayWait`, when the budget ran out first. Kept
    // until the graph changes.
    const CheapestFrom* cheapestFrom(const std::string& startId, bool mayWait);
    // The slot of a registered id, -1 for none; and the id of a slot.
    int slotOf(const std::string& id) const;
    const std::string& idOfSlot(int slot) const { return slotIds_[static_cast<std::size_t>(slot)]; }

    std::size_t getMaxExpansions() const { return maxExpansions_; }
    void setMaxExpansions(std::size_t count) { maxExpansions_ = count; }
    // Paths taken off the open list by the last search that was not answered from the cache.
    std::size_t getLastExpansions() const { return lastExpansions_; }

private:
    CPathFindGrafPath search(int start, int goal);
    // The answer of a search that ended (the cheapest path when it stopped at the bound).
    CPathFindGrafPath answer(PathSearch& search, int start, int goal, bool finished);
    void logStopped(int start, int goal, std::size_t expansions);
    const PathGraph& graph();
    void spend(std::size_t expansions)
    {
        budget_ -= std::min(budget_, expansions);
        spentThisFrame_ += expansions;
    }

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
    std::size_t graphBuilds_ = 0;
    PathSearch search_;

    std::size_t frameBudget_ = kDefaultFrameBudget;
    std::size_t budget_ = static_cast<std::size_t>(-1);
    std::size_t spentThisFrame_ = 0;
    // The search that waits for budget, by cache name ("" none), and the graph build it reads.
    std::string pendingName_;
    int pendingStart_ = -1, pendingGoal_ = -1;
    std::size_t pendingBuild_ = 0;
    PathSearch pending_;
    // Cheapest lengths by start slot, for the graph build `cheapestBuild_`.
    std::unordered_map<int, CheapestFrom> cheapest_;
    std::size_t cheapestBuild_ = 0;
    // Stopped searches are logged at most once a second, with the count of those left out.
    double lastStopLogMs_ = -1e18;
    std::size_t stopsUnlogged_ = 0;
};

} // namespace game
