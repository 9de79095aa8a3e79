/*
 * Answers road queries between registered nodes by turning ids into slot numbers, searching an
 * integer graph built from the nodes, and turning the resulting slots back into ids. Registration
 * changes mark that graph stale, and the next search that needs it rebuilds it once. Immediate and
 * budgeted searches share the path cache and the work budget but run in separate search objects,
 * so an immediate query can finish while a budgeted one waits. The build counter tells waiting
 * searches and kept length tables when their graph has been replaced.
 */
#include "game/battle/path/CPathFindGraf.h"

#include "engine/Log.h"
#include "game/battle/path/PathSearch.h"

#include <chrono>

namespace game {

// A new id takes the next slot number: with three slots in use, it gets 3. A known id keeps its
// slot, so only the node pointer changes. Cached paths stay; a removed id that returns gets a
// fresh slot at the end.
void CPathFindGraf::addExtNode(const std::shared_ptr<PathNode>& node)
{
    if (!node) return;
    graphReady_ = false;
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
    return slot < 0 ? nullptr : slots_[static_cast<std::size_t>(slot)].lock();
}

// The cache is consulted before the nodes are checked, so a cached answer keeps being returned
// after a node expires, until the cache is cleared.
CPathFindGrafPath CPathFindGraf::findPath(const std::string& startId, const std::string& goalId)
{
    const std::string name = startId + "_" + goalId;
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second.clone();
    // An id that names no live node is answered without a search and not cached, so the answer
    // changes as soon as the node is registered.
    if (!getNodeById(startId) || !getNodeById(goalId)) return {};
    const CPathFindGrafPath& path = cache_[name] = search(slotOf(startId), slotOf(goalId));
    return path.clone();
}

// No value means "ask again later", while an empty path is a final answer. The loop runs at most
// twice: if "a_b" is waiting and "c_d" is asked for, the first pass ends and caches "a_b", and the
// second starts "c_d" if budget remains.
std::optional<CPathFindGrafPath> CPathFindGraf::tryFindPath(const std::string& startId,
                                                            const std::string& goalId)
{
    const std::string name = startId + "_" + goalId;
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second.clone();
    if (!getNodeById(startId) || !getNodeById(goalId)) return CPathFindGrafPath{};
    if (startId == goalId) return findPath(startId, goalId); // no search
    for (;;) {
        // This must come before the build comparison, because it may rebuild the graph and raise
        // graphBuilds_.
        const PathGraph& g = graph();
        if (pendingName_.empty() || pendingBuild_ != graphBuilds_) {
            // A search waiting from an earlier graph starts again on this one.
            if (pendingName_.empty()) {
                if (budget_ == 0) return std::nullopt;
                pendingName_ = name;
                pendingStart_ = slotOf(startId);
                pendingGoal_ = slotOf(goalId);
            }
            pendingBuild_ = graphBuilds_;
            pending_.begin(g, pendingStart_, pendingGoal_);
        }
        const std::size_t before = pending_.work();
        const PathSearch::Progress progress = pending_.advance(g, maxExpansions_, budget_);
        // work() accumulates over all the calls of one search, so only this call's share is
        // charged.
        spend(pending_.work() - before);
        if (progress == PathSearch::Progress::paused) return std::nullopt;
        // The waiting search ended: it is cached; then this call's own pair, if it was another.
        const std::string ended = std::move(pendingName_);
        // A moved-from string has unspecified content, and an empty name is what marks that
        // nothing waits.
        pendingName_.clear();
        cache_[ended] =
            answer(pending_, pendingStart_, pendingGoal_, progress == PathSearch::Progress::finished);
        if (ended == name) return cache_[name].clone();
    }
}

// The returned pointer refers to an entry of cheapest_. Adding other starts leaves it valid, but
// it dangles once a later call empties the table, after a graph rebuild or at 1024 entries.
const CheapestFrom* CPathFindGraf::cheapestFrom(const std::string& startId, bool mayWait)
{
    const int start = slotOf(startId);
    if (start < 0 || !getNodeById(startId)) return nullptr;
    const PathGraph& g = graph();
    if (cheapestBuild_ != graphBuilds_) {
        cheapest_.clear();
        cheapestBuild_ = graphBuilds_;
    }
    if (const auto kept = cheapest_.find(start); kept != cheapest_.end()) return &kept->second;
    if (mayWait && budget_ == 0) return nullptr;
    // A start's lengths take a few bytes per node: on a big map, the starts of long ago go.
    if (cheapest_.size() >= 1024) cheapest_.clear();
    CheapestFrom& lengths = cheapest_[start];
    findCheapestFrom(g, start, lengths);
    std::size_t edgesRead = 0;
    // firstEdge holds offsets: with 0, 2, 5, slot 1 has 5 - 2 = 3 edges.
    for (const int slot : lengths.order)
        edgesRead += static_cast<std::size_t>(g.firstEdge[static_cast<std::size_t>(slot) + 1] -
                                              g.firstEdge[static_cast<std::size_t>(slot)]);
    spend(searchWork(lengths.order.size(), edgesRead));
    return &lengths;
}

void CPathFindGraf::purge()
{
    graphReady_ = false;
    // The waiting search holds slot numbers, which mean nothing once the slots are emptied.
    pendingName_.clear();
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
        ++graphBuilds_;
    }
    return graph_;
}

void CPathFindGraf::logStopped(int start, int goal, std::size_t expansions)
{
    // On a big map nearly every search stops: one line a second says so, with a count.
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Stops at 0, 300, 900 and 1200 ms give two lines: the first at 0, and one at 1200 that
    // mentions 2 more searches.
    if (now - lastStopLogMs_ < 1000) {
        ++stopsUnlogged_;
        return;
    }
    std::string line = "findPath: search from " + idOfSlot(start) + " to " + idOfSlot(goal) +
                       " stopped after " + std::to_string(expansions) +
                       " expansions; taking the cheapest path";
    if (stopsUnlogged_ > 0)
        line += " (and " + std::to_string(stopsUnlogged_) + " more searches since the last such line)";
    engine::log(line);
    lastStopLogMs_ = now;
    stopsUnlogged_ = 0;
}

// Reads graph_ directly, so callers must have called graph() for the search that just ended. The
// fallback reuses `s`, hence the expansion count is logged before it runs.
CPathFindGrafPath CPathFindGraf::answer(PathSearch& s, int start, int goal, bool finished)
{
    if (!finished) {
        logStopped(start, goal, s.expansions());
        s.runCheapest(graph_, start, goal);
        spend(searchWork(graph_.nodes(), graph_.edges.size()));
    }
    lastExpansions_ = s.expansions();
    if (!s.found()) return {};
    std::vector<std::string> ids;
    ids.reserve(s.route().size());
    for (const int slot : s.route()) ids.push_back(idOfSlot(slot));
    // At the goal the estimate is the length itself.
    return CPathFindGrafPath(s.length(), s.length(), std::move(ids));
}

// Runs to its end whatever budget is left, yet still charges its work, so it can leave none for
// tryFindPath in the same frame.
CPathFindGrafPath CPathFindGraf::search(int start, int goal)
{
    lastExpansions_ = 0;
    // The search could never reach the goal again once it has left it: no path.
    if (start == goal) return {};
    const PathGraph& g = graph();
    const bool finished = search_.runBounded(g, start, goal, maxExpansions_);
    spend(search_.work());
    return answer(search_, start, goal, finished);
}

} // namespace game
