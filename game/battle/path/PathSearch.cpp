/*
 * Flattens the battle's nodes into arrays and finds roads over them by slot number. build reads
 * positions and neighbour lists; the searches see only its result, so it must run before them and
 * again after a change. PathSearch holds two searches that both answer through route_ and length_:
 * begin and advance grow a tree of steps linked by parent index and drop paths by an estimate,
 * while runCheapest settles nodes in order of cost. findCheapestFrom settles every reachable node
 * the same way and writes to the caller's buffers.
 */
#include "game/battle/path/PathSearch.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace game {

namespace {

// The length of a node not reached yet: the first finite length to arrive passes both the <= and
// the < tests against it.
constexpr double kNone = std::numeric_limits<double>::infinity();

// The square is never rooted, so splitting a hop makes a road cheaper: 7 units in one hop cost 49,
// but hops of 3 and 4 cost 9 + 16 = 25.
double squaredDistance(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return dx * dx + dy * dy;
}

// The ids are a few characters long: comparing them in place is cheaper than calls to memcmp.
bool sameIds(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // Order counts too: the same ids in another order are a change, because edges keep the list's
    // order and the searches break ties by it.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& p = a[i];
        const std::string& q = b[i];
        if (p.size() != q.size()) return false;
        for (std::size_t c = 0; c < p.size(); ++c)
            if (p[c] != q[c]) return false;
    }
    return true;
}

} // namespace

void PathGraph::build(const std::vector<std::weak_ptr<PathNode>>& slots,
                      const std::unordered_map<std::string, int>& slotById, bool idsChanged)
{
    const std::size_t n = slots.size();
    // An id may now stand for another slot, so even an unchanged list must be looked up again. A
    // different slot count is treated alike, since the arrays would no longer fit.
    if (idsChanged || readIds_.size() != n) {
        readIds_.assign(n, {});
        readSlots_.assign(n, {});
        alive_.assign(n, 0);
        x.assign(n, 0);
        y.assign(n, 0);
        idsChanged = true;
    }
    // Most builds follow a change of a few lists, or none: the edges are made again only when
    // something they depend on changed.
    bool changed = idsChanged;
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<const PathNode> node = slots[i].lock();
        changed |= alive_[i] != (node != nullptr);
        alive_[i] = node != nullptr;
        // A dead node's last position and list stay in the arrays; alive_ keeps them out of the
        // edges.
        if (!node) continue;
        if (node->x != x[i] || node->y != y[i]) {
            x[i] = node->x, y[i] = node->y;
            changed = true;
        }
        if (idsChanged || !sameIds(readIds_[i], node->neighbors)) {
            readIds_[i] = node->neighbors;
            std::vector<int>& slotsOfIds = readSlots_[i];
            slotsOfIds.clear();
            for (const std::string& id : node->neighbors) {
                const auto found = slotById.find(id);
                slotsOfIds.push_back(found == slotById.end() ? -1 : found->second);
            }
            changed = true;
        }
    }
    if (!changed) return;
    // The edges of slot i run from firstEdge[i] up to, not including, firstEdge[i + 1]. With 2, 0
    // and 1 usable neighbours the array becomes 0, 2, 2, 3, so a dead node simply has an empty
    // range.
    firstEdge.assign(n + 1, 0);
    edges.clear();
    mostEdges = 0;
    for (std::size_t i = 0; i < n; ++i) {
        firstEdge[i] = static_cast<int>(edges.size());
        if (!alive_[i]) continue;
        for (const int slot : readSlots_[i]) {
            const auto to = static_cast<std::size_t>(slot);
            // The sign is tested first: -1 cast to size_t would index far outside alive_.
            if (slot < 0 || !alive_[to]) continue;
            edges.push_back({slot, squaredDistance(x[i], y[i], x[to], y[to])});
        }
        mostEdges = std::max(mostEdges, edges.size() - static_cast<std::size_t>(firstEdge[i]));
    }
    firstEdge[n] = static_cast<int>(edges.size());
}

// Climbs the parent links until the start's parent, -1, so the cost grows with the number of hops.
bool PathSearch::isOnPath(int step, int slot) const
{
    for (int s = step; s >= 0; s = steps_[static_cast<std::size_t>(s)].parent)
        if (steps_[static_cast<std::size_t>(s)].node == slot) return true;
    return false;
}

// Collects the slots backwards, say 9, 4, 2, and turns them round to 2, 4, 9. lastStep must be a
// real step, as its length is read.
void PathSearch::takeRoute(int lastStep)
{
    route_.clear();
    for (int s = lastStep; s >= 0; s = steps_[static_cast<std::size_t>(s)].parent)
        route_.push_back(steps_[static_cast<std::size_t>(s)].node);
    std::reverse(route_.begin(), route_.end());
    length_ = steps_[static_cast<std::size_t>(lastStep)].length;
}

bool PathSearch::runBounded(const PathGraph& g, int start, int goal, std::size_t maxExpansions)
{
    begin(g, start, goal);
    // With both limits equal the first halt falls on the maximum, so advance answers stopped here,
    // never paused.
    return advance(g, maxExpansions, maxExpansions) == Progress::finished;
}

void PathSearch::begin(const PathGraph& g, int start, int goal)
{
    const std::size_t n = g.nodes();
    expansions_ = 0;
    edgesRead_ = 0;
    route_.clear();
    length_ = -1;
    steps_.clear();
    open_.clear();
    costs_.resize(n);
    // Room for the longest neighbour list, so the screening in advance can write without checking
    // the size.
    candidates_.resize(g.mostEdges);
    const double gx = g.x[static_cast<std::size_t>(goal)], gy = g.y[static_cast<std::size_t>(goal)];
    for (std::size_t i = 0; i < n; ++i) costs_[i] = {kNone, squaredDistance(g.x[i], g.y[i], gx, gy)};
    costs_[static_cast<std::size_t>(start)].best = -kNone; // no path ever comes back to the start
    steps_.push_back({start, -1, 0.0});
    open_.push(0.0, {0, start});
    goal_ = goal;
    result_ = -1;
    resultLength_ = -1;
}

PathSearch::Progress PathSearch::advance(const PathGraph& g, std::size_t maxExpansions, std::size_t more)
{
    const int goal = goal_;
    int result = result_;
    double resultLength = resultLength_;
    // The inner min keeps the subtraction from wrapping below zero. With a maximum of 100, 90 done
    // and 25 more asked for, this piece ends at 90 + min(25, 10) = 100.
    const std::size_t pauseAt = work() + std::min(more, maxExpansions - std::min(maxExpansions, work()));
    while (!open_.empty()) {
        if (work() >= pauseAt) {
            // The best goal step is kept for the next piece, but route_ stays empty, so found() is
            // false until the search finishes even if the goal was already reached.
            result_ = result;
            resultLength_ = resultLength;
            return work() >= maxExpansions ? Progress::stopped : Progress::paused;
        }
        // The largest estimate comes out first, so the first route to the goal need not be the
        // best. The loop goes on until no path is open, and each better route tightens the limit
        // for the rest.
        const auto [from, last] = open_.pop();
        ++expansions_;
        const auto node = static_cast<std::size_t>(last);
        edgesRead_ += static_cast<std::size_t>(g.firstEdge[node + 1] - g.firstEdge[node]);
        const double pathLength = steps_[static_cast<std::size_t>(from)].length;
        // Last neighbour first. The edges are screened without branching against the costs as
        // they stand; what a screened edge changes only makes the tests stricter, so the edges
        // that pass are tested again, in order, as they are taken. A node on the path other than
        // the start has a best length no greater than the path's, so it passes the cheap tests
        // only over a hop that adds nothing to the length; only then is the path walked.
        const int firstEdge = g.firstEdge[node], endEdge = g.firstEdge[node + 1];
        std::size_t passed = 0;
        for (int e = endEdge - 1; e >= firstEdge; --e) {
            const PathGraph::Edge& edge = g.edges[static_cast<std::size_t>(e)];
            const Costs& costs = costs_[static_cast<std::size_t>(edge.to)];
            const double length = pathLength + edge.hop;
            // Written for every edge but kept only when passed moves on; otherwise the next edge
            // overwrites it.
            candidates_[passed] = e;
            passed += static_cast<std::size_t>((length <= costs.best) & // an equal length still passes
                                               ((result < 0) | (length + costs.rest < resultLength)));
        }
        for (std::size_t c = 0; c < passed; ++c) {
            const PathGraph::Edge& edge = g.edges[static_cast<std::size_t>(candidates_[c])];
            const int next = edge.to;
            Costs& costs = costs_[static_cast<std::size_t>(next)];
            const double length = pathLength + edge.hop;
            const double estimate = length + costs.rest;
            if (!(length <= costs.best)) continue;
            // The estimate is no lower bound, since short hops can add up to less than the squared
            // straight line. With the goal 10 away and a route of 100 known, a step 1 backwards
            // scores 1 + 121 = 122 and is dropped, whatever short hops might follow. The answer
            // can therefore cost more than runCheapest's.
            if (result >= 0 && !(estimate < resultLength)) continue;
            if (length == pathLength && isOnPath(from, next)) continue;
            costs.best = length;
            const int step = static_cast<int>(steps_.size());
            // Parents are indices rather than pointers because this push_back may move the whole
            // vector.
            steps_.push_back({next, from, length});
            // The goal is never opened, so no path runs on through it.
            if (next == goal) {
                result = step; // a later route of the same cost never replaces it
                resultLength = length;
            } else {
                open_.push(estimate, {step, next});
            }
        }
    }
    if (result >= 0) takeRoute(result);
    return Progress::finished;
}

// Overwrites route_ and length_, so it must not run between begin and the last advance of a search
// in pieces. The expansion counters are left as they were.
void PathSearch::runCheapest(const PathGraph& g, int start, int goal)
{
    const std::size_t n = g.nodes();
    best_.assign(n, kNone); // the cost so far
    parent_.assign(n, -1);
    settled_.assign(n, 0);
    queue_.clear();
    const std::greater<> sooner;
    best_[static_cast<std::size_t>(start)] = 0;
    queue_.push_back({0.0, start});
    while (!queue_.empty()) {
        std::pop_heap(queue_.begin(), queue_.end(), sooner);
        const auto [c, slot] = queue_.back();
        queue_.pop_back();
        const auto node = static_cast<std::size_t>(slot);
        // A node is queued again whenever its cost drops; the cheapest entry comes out first and
        // the older ones are skipped here.
        if (settled_[node]) continue;
        settled_[node] = 1;
        // Hops are never negative, so a settled cost is final and the rest of the queue cannot
        // improve it.
        if (slot == goal) break;
        for (int e = g.firstEdge[node]; e < g.firstEdge[node + 1]; ++e) {
            const PathGraph::Edge& edge = g.edges[static_cast<std::size_t>(e)];
            const auto next = static_cast<std::size_t>(edge.to);
            const double cost = c + edge.hop;
            if (cost < best_[next]) {
                best_[next] = cost;
                parent_[next] = slot;
                queue_.push_back({cost, static_cast<int>(next)});
                std::push_heap(queue_.begin(), queue_.end(), sooner);
            }
        }
    }
    route_.clear();
    length_ = -1;
    // An unsettled goal was never reached: the route stays empty and the length -1. A start that
    // is also the goal gives a route of one slot and length 0.
    if (!settled_[static_cast<std::size_t>(goal)]) return;
    for (int s = goal; s >= 0; s = parent_[static_cast<std::size_t>(s)]) route_.push_back(s);
    std::reverse(route_.begin(), route_.end());
    length_ = best_[static_cast<std::size_t>(goal)];
}

void findCheapestFrom(const PathGraph& g, int start, CheapestFrom& out)
{
    const std::size_t n = g.nodes();
    out.length.assign(n, kNone);
    out.order.clear();
    std::vector<std::pair<double, int>> queue;
    const std::greater<> sooner;
    out.length[static_cast<std::size_t>(start)] = 0;
    queue.push_back({0.0, start});
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), sooner);
        const auto [c, slot] = queue.back();
        queue.pop_back();
        const auto node = static_cast<std::size_t>(slot);
        if (c > out.length[node]) continue; // settled before, at a lower cost
        out.order.push_back(slot);
        for (int e = g.firstEdge[node]; e < g.firstEdge[node + 1]; ++e) {
            const PathGraph::Edge& edge = g.edges[static_cast<std::size_t>(e)];
            const auto next = static_cast<std::size_t>(edge.to);
            const double cost = c + edge.hop;
            // The strict test keeps a node from being queued twice at one cost, so it enters the
            // order only once, even across hops of length 0.
            if (cost < out.length[next]) {
                out.length[next] = cost;
                queue.push_back({cost, edge.to});
                std::push_heap(queue.begin(), queue.end(), sooner);
            }
        }
    }
}

} // namespace game
