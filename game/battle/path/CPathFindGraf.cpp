/*
 * Answers road queries between registered nodes and remembers the answers. Each id is given a slot
 * number; changes only mark the integer graph as stale, and the next search that misses the cache
 * rebuilds it. The search works on slot numbers, and its route is turned back into ids before it
 * is cached.
 */
#include "game/battle/path/CPathFindGraf.h"

#include "engine/Log.h"
#include "game/battle/path/PathSearch.h"

namespace game {

void CPathFindGraf::addExtNode(const std::shared_ptr<PathNode>& node)
{
    if (!node) return;
    graphReady_ = false;
    // A new id takes the next number, so with three slots it gets 3. A known id keeps its number
    // and only its node is swapped, so idsChanged_ isn't set.
    const auto [it, added] = slotById_.try_emplace(node->_id, static_cast<int>(slots_.size()));
    if (added) {
        idsChanged_ = true;
        slots_.push_back(node);
        slotIds_.push_back(node->_id);
    } else {
        slots_[static_cast<std::size_t>(it->second)] = node;
    }
}

void CPathFindGraf::removeExtNode(const std::string& id)
{
    const auto it = slotById_.find(id);
    if (it == slotById_.end()) return;
    slots_[static_cast<std::size_t>(it->second)].reset();
    slotIds_[static_cast<std::size_t>(it->second)].clear();
    slotById_.erase(it);
    idsChanged_ = true;
    clear();
}

int CPathFindGraf::slotOf(const std::string& id) const
{
    const auto it = slotById_.find(id);
    return it == slotById_.end() ? -1 : it->second;
}

std::shared_ptr<PathNode> CPathFindGraf::getNodeById(const std::string& id) const
{
    const int slot = slotOf(id);
    // The slot holds a weak pointer, so a node its owner has let go gives null even while its id
    // is registered.
    return slot < 0 ? nullptr : slots_[static_cast<std::size_t>(slot)].lock();
}

CPathFindGrafPath CPathFindGraf::findPath(const std::string& startId, const std::string& goalId)
{
    const std::string name = startId + "_" + goalId;
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second.clone();
    // An id that names no live node is answered without a search and not cached, so the answer
    // changes as soon as the node is registered.
    if (!getNodeById(startId) || !getNodeById(goalId)) return {};
    // Failures are stored too. The caller gets a clone, so changing it can't alter the cached
    // road.
    const CPathFindGrafPath& path = cache_[name] = search(slotOf(startId), slotOf(goalId));
    return path.clone();
}

void CPathFindGraf::purge()
{
    graphReady_ = false;
    // Numbering starts again at 0, so the next build can't rely on the old ids.
    idsChanged_ = true;
    slots_.clear();
    slotIds_.clear();
    slotById_.clear();
}

const PathGraph& CPathFindGraf::graph()
{
    if (!graphReady_) {
        graph_.build(slots_, slotById_, idsChanged_);
        graphReady_ = true;
        idsChanged_ = false;
    }
    return graph_;
}

CPathFindGrafPath CPathFindGraf::search(int start, int goal)
{
    // Reset first, so a start equal to the goal reports 0 expansions.
    lastExpansions_ = 0;
    // The search could never reach the goal again once it has left it: no path.
    if (start == goal) return {};
    const PathGraph& g = graph();
    if (!search_.runBounded(g, start, goal, maxExpansions_)) {
        engine::log("findPath: search from " + slotIds_[static_cast<std::size_t>(start)] + " to " +
                    slotIds_[static_cast<std::size_t>(goal)] + " stopped after " +
                    std::to_string(search_.expansions()) + " expansions; taking the cheapest path");
        search_.runCheapest(g, start, goal);
    }
    lastExpansions_ = search_.expansions();
    if (!search_.found()) return {};
    std::vector<std::string> ids;
    ids.reserve(search_.route().size());
    for (const int slot : search_.route()) ids.push_back(slotIds_[static_cast<std::size_t>(slot)]);
    // At the goal the estimate is the length itself.
    return CPathFindGrafPath(search_.length(), search_.length(), std::move(ids));
}

} // namespace game
