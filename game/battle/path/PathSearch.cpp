#include "game/battle/path/PathSearch.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

namespace game {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

double squaredDistance(const PathNode& a, const PathNode& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// An open path: its estimate, and its step number, which is also the order it was opened in.
struct Open
{
    double estimate;
    int step;
};

// Largest estimate on top; among equal estimates the earliest opened, which is where a stable
// sort of the open list in descending order would put it.
struct ExpandsLater
{
    bool operator()(const Open& a, const Open& b) const
    {
        if (a.estimate != b.estimate) return a.estimate < b.estimate;
        return a.step > b.step;
    }
};

} // namespace

PathSearch::PathSearch(const std::vector<std::weak_ptr<PathNode>>& slots,
                       const std::unordered_map<std::string, int>& slotById, int start, int goal)
    : slots_(slots), slotById_(slotById), start_(start), goal_(goal), info_(slots.size())
{
    load(goal_); // first, since every other node's rest is measured to it
    load(start_);
}

bool PathSearch::load(int slot)
{
    NodeInfo& info = info_[static_cast<std::size_t>(slot)];
    if (!info.loaded) {
        info.loaded = true;
        info.node = slots_[static_cast<std::size_t>(slot)].lock();
        const auto& goal = info_[static_cast<std::size_t>(goal_)].node;
        if (info.node && goal) info.rest = squaredDistance(*info.node, *goal);
    }
    return info.node != nullptr;
}

void PathSearch::loadEdges(int slot)
{
    NodeInfo& info = info_[static_cast<std::size_t>(slot)];
    if (info.edgesLoaded) return;
    info.edgesLoaded = true;
    info.firstEdge = static_cast<int>(edges_.size());
    for (const std::string& id : info.node->neighbors) {
        const auto found = slotById_.find(id);
        if (found == slotById_.end() || !load(found->second)) continue;
        const PathNode& to = *info_[static_cast<std::size_t>(found->second)].node;
        edges_.push_back({found->second, squaredDistance(*info.node, to)});
    }
    info.edgeCount = static_cast<int>(edges_.size()) - info.firstEdge;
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

bool PathSearch::runBounded(std::size_t maxExpansions)
{
    std::vector<double> best(info_.size(), kNone);
    std::priority_queue<Open, std::vector<Open>, ExpandsLater> open;
    steps_.push_back({start_, -1, 0.0});
    open.push({0.0, 0});
    int result = -1;
    double resultLength = -1;

    while (!open.empty()) {
        if (expansions_ == maxExpansions) return false;
        const int from = open.top().step;
        open.pop();
        ++expansions_;
        const Step path = steps_[static_cast<std::size_t>(from)];
        loadEdges(path.node);
        const NodeInfo& node = info_[static_cast<std::size_t>(path.node)];
        // Last neighbour first. A neighbour already on the path and a rejected one both leave no
        // trace, so the cheap tests come first. A node on the path other than the start has a
        // best length no greater than the path's, so it passes them only over a hop that adds
        // nothing to the length; only then is the path walked.
        for (int e = node.firstEdge + node.edgeCount - 1; e >= node.firstEdge; --e) {
            const Edge edge = edges_[static_cast<std::size_t>(e)];
            const std::size_t to = static_cast<std::size_t>(edge.to);
            const double length = path.length + edge.hop;
            const double estimate = length + info_[to].rest;
            if (!(length <= best[to])) continue; // an equal length still passes
            if (result >= 0 && !(estimate < resultLength)) continue;
            if (edge.to == start_ || (length == path.length && isOnPath(from, edge.to))) continue;
            best[to] = length;
            const int step = static_cast<int>(steps_.size());
            steps_.push_back({edge.to, from, length});
            if (edge.to == goal_) {
                result = step; // a later route of the same cost never replaces it
                resultLength = length;
            } else {
                open.push({estimate, step});
            }
        }
    }
    if (result >= 0) takeRoute(result);
    return true;
}

void PathSearch::runCheapest()
{
    using Entry = std::pair<double, int>; // cost so far, slot
    std::vector<double> cost(info_.size(), kNone);
    std::vector<int> parent(info_.size(), -1);
    std::vector<char> settled(info_.size(), 0);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(start_)] = 0;
    open.push({0.0, start_});
    while (!open.empty()) {
        const auto [c, slot] = open.top();
        open.pop();
        if (settled[static_cast<std::size_t>(slot)]) continue;
        settled[static_cast<std::size_t>(slot)] = 1;
        if (slot == goal_) break;
        loadEdges(slot);
        const NodeInfo& node = info_[static_cast<std::size_t>(slot)];
        for (int e = node.firstEdge; e < node.firstEdge + node.edgeCount; ++e) {
            const Edge edge = edges_[static_cast<std::size_t>(e)];
            const std::size_t to = static_cast<std::size_t>(edge.to);
            if (c + edge.hop < cost[to]) {
                cost[to] = c + edge.hop;
                parent[to] = slot;
                open.push({cost[to], edge.to});
            }
        }
    }
    route_.clear();
    length_ = -1;
    if (!settled[static_cast<std::size_t>(goal_)]) return;
    for (int s = goal_; s >= 0; s = parent[static_cast<std::size_t>(s)]) route_.push_back(s);
    std::reverse(route_.begin(), route_.end());
    length_ = cost[static_cast<std::size_t>(goal_)];
}

} // namespace game
