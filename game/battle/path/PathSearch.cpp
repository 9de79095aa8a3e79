#include "game/battle/path/PathSearch.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace game {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

double squaredDistance(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return dx * dx + dy * dy;
}

// Largest estimate on top; among equal estimates the earliest opened, which is where a stable
// sort of the open list in descending order would put it.
template <class Open> struct ExpandsLater
{
    bool operator()(const Open& a, const Open& b) const
    {
        if (a.estimate != b.estimate) return a.estimate < b.estimate;
        return a.step > b.step;
    }
};

} // namespace

void PathGraph::build(const std::vector<std::weak_ptr<PathNode>>& slots,
                      const std::unordered_map<std::string, int>& slotById)
{
    const std::size_t n = slots.size();
    std::vector<std::shared_ptr<const PathNode>> live(n);
    for (std::size_t i = 0; i < n; ++i) live[i] = slots[i].lock();
    x.assign(n, 0);
    y.assign(n, 0);
    firstEdge.assign(n + 1, 0);
    to.clear();
    hop.clear();
    for (std::size_t i = 0; i < n; ++i) {
        firstEdge[i] = static_cast<int>(to.size());
        if (!live[i]) continue;
        x[i] = live[i]->x, y[i] = live[i]->y;
        for (const std::string& id : live[i]->neighbors) {
            const auto found = slotById.find(id);
            if (found == slotById.end() || !live[static_cast<std::size_t>(found->second)]) continue;
            const PathNode& next = *live[static_cast<std::size_t>(found->second)];
            to.push_back(found->second);
            hop.push_back(squaredDistance(live[i]->x, live[i]->y, next.x, next.y));
        }
    }
    firstEdge[n] = static_cast<int>(to.size());
}

bool PathSearch::isOnPath(int step, int slot) const
{
    for (int s = step; s >= 0; s = steps_[static_cast<std::size_t>(s)].parent)
        if (steps_[static_cast<std::size_t>(s)].node == slot) return true;
    return false;
}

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
    const std::size_t n = g.nodes();
    expansions_ = 0;
    route_.clear();
    length_ = -1;
    steps_.clear();
    open_.clear();
    best_.assign(n, kNone);
    rest_.resize(n);
    const double gx = g.x[static_cast<std::size_t>(goal)], gy = g.y[static_cast<std::size_t>(goal)];
    for (std::size_t i = 0; i < n; ++i) rest_[i] = squaredDistance(g.x[i], g.y[i], gx, gy);
    const ExpandsLater<Open> later;
    steps_.push_back({start, -1, 0.0});
    open_.push_back({0.0, 0});
    int result = -1;
    double resultLength = -1;

    while (!open_.empty()) {
        if (expansions_ == maxExpansions) return false;
        std::pop_heap(open_.begin(), open_.end(), later);
        const int from = open_.back().step;
        open_.pop_back();
        ++expansions_;
        const Step path = steps_[static_cast<std::size_t>(from)];
        const auto node = static_cast<std::size_t>(path.node);
        // Last neighbour first. A neighbour already on the path and a rejected one both leave no
        // trace, so the cheap tests come first. A node on the path other than the start has a
        // best length no greater than the path's, so it passes them only over a hop that adds
        // nothing to the length; only then is the path walked.
        for (int e = g.firstEdge[node + 1] - 1; e >= g.firstEdge[node]; --e) {
            const int next = g.to[static_cast<std::size_t>(e)];
            const auto slot = static_cast<std::size_t>(next);
            const double length = path.length + g.hop[static_cast<std::size_t>(e)];
            const double estimate = length + rest_[slot];
            if (!(length <= best_[slot])) continue; // an equal length still passes
            if (result >= 0 && !(estimate < resultLength)) continue;
            if (next == start || (length == path.length && isOnPath(from, next))) continue;
            best_[slot] = length;
            const int step = static_cast<int>(steps_.size());
            steps_.push_back({next, from, length});
            if (next == goal) {
                result = step; // a later route of the same cost never replaces it
                resultLength = length;
            } else {
                open_.push_back({estimate, step});
                std::push_heap(open_.begin(), open_.end(), later);
            }
        }
    }
    if (result >= 0) takeRoute(result);
    return true;
}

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
        if (settled_[node]) continue;
        settled_[node] = 1;
        if (slot == goal) break;
        for (int e = g.firstEdge[node]; e < g.firstEdge[node + 1]; ++e) {
            const auto next = static_cast<std::size_t>(g.to[static_cast<std::size_t>(e)]);
            const double cost = c + g.hop[static_cast<std::size_t>(e)];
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
    if (!settled_[static_cast<std::size_t>(goal)]) return;
    for (int s = goal; s >= 0; s = parent_[static_cast<std::size_t>(s)]) route_.push_back(s);
    std::reverse(route_.begin(), route_.end());
    length_ = best_[static_cast<std::size_t>(goal)];
}

} // namespace game
