/*
 * Builds node sets in memory, either a regular grid or a random map of hives joined by roads,
 * which registerAll then hands to a path graph. Nodes refer to their neighbours by id and not by
 * pointer, so a list may name a node that is created or registered later. The same generator state
 * gives the same hive map, which keeps results comparable between runs.
 */
#pragma once

// Road maps for the path graph's tests and benchmarks.

#include "engine/Random.h"
#include "game/battle/path/CPathFindGraf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pathmaps {

using Nodes = std::vector<std::shared_ptr<game::PathNode>>;

inline std::shared_ptr<game::PathNode> makeNode(std::string id, double x, double y,
                                                std::vector<std::string> neighbors)
{
    auto node = std::make_shared<game::PathNode>();
    node->_id = std::move(id);
    node->x = x;
    node->y = y;
    node->neighbors = std::move(neighbors);
    return node;
}

inline void registerAll(game::CPathFindGraf& graf, const Nodes& nodes)
{
    for (const auto& node : nodes) graf.addExtNode(node);
}

// n x n road points 60 units apart across and 40 down, ids "1".. row by row from the top left,
// each listing its neighbours right, down, left, up.
inline Nodes makeGrid(int n)
{
    // Ids count from 1: with n = 3, row 1 and column 2 give 1 * 3 + 2 + 1 = 6.
    const auto id = [n](int row, int col) { return std::to_string(row * n + col + 1); };
    Nodes nodes;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            std::vector<std::string> links;
            if (col + 1 < n) links.push_back(id(row, col + 1));
            if (row + 1 < n) links.push_back(id(row + 1, col));
            if (col > 0) links.push_back(id(row, col - 1));
            if (row > 0) links.push_back(id(row - 1, col));
            nodes.push_back(makeNode(id(row, col), col * 60.0, row * 40.0, std::move(links)));
        }
    }
    return nodes;
}

// A battle-like map on the 2048 x 1024 world: hives "1".."hives" at least 120 units apart, each
// joined both ways to its three nearest hives by a road of points about 50 units apart.
inline Nodes makeHiveMap(int hives, engine::Random& random)
{
    Nodes nodes;
    // Places are drawn until enough of them keep their distance, and a crowded draw is thrown
    // away. The loop has no other end, so the number of hives must be one that fits the world at
    // 120 units apart.
    while (static_cast<int>(nodes.size()) < hives) {
        const double x = 40 + random.next() * 1968, y = 40 + random.next() * 944;
        bool roomy = true;
        for (const auto& other : nodes) roomy &= std::hypot(other->x - x, other->y - y) >= 120;
        if (roomy) nodes.push_back(makeNode(std::to_string(nodes.size() + 1), x, y, {}));
    }
    const auto link = [](game::PathNode& a, game::PathNode& b) {
        a.neighbors.push_back(b._id);
        b.neighbors.push_back(a._id);
    };
    std::vector<std::vector<int>> roads(static_cast<std::size_t>(hives));
    for (int a = 0; a < hives; ++a) {
        std::vector<int> order;
        for (int b = 0; b < hives; ++b)
            if (b != a) order.push_back(b);
        const auto distance = [&](int b) {
            return std::hypot(nodes[b]->x - nodes[a]->x, nodes[b]->y - nodes[a]->y);
        };
        // Three other hives must exist for this range to be valid, so a map needs at least four.
        std::partial_sort(order.begin(), order.begin() + 3, order.end(),
                          [&](int l, int r) { return distance(l) < distance(r); });
        for (int k = 0; k < 3; ++k) {
            const int b = order[static_cast<std::size_t>(k)];
            bool known = false;
            // A road is stored only with the hive that made it, so both lists are searched. If
            // hive 1 already chose hive 2, hive 2 skips that pair on its own turn; a hive chosen
            // by many others can still end up with more than three roads.
            for (int r : roads[static_cast<std::size_t>(a)]) known |= r == b;
            for (int r : roads[static_cast<std::size_t>(b)]) known |= r == a;
            if (known) continue;
            roads[static_cast<std::size_t>(a)].push_back(b);
        }
    }
    for (int a = 0; a < hives; ++a) {
        for (int b : roads[static_cast<std::size_t>(a)]) {
            // These are copies of the shared pointers, because the push_back below may move the
            // vector's storage and would leave references dangling.
            const auto from = nodes[a], to = nodes[b];
            // A road of 170 units gives 170 / 50 = 3 steps after truncation, so two points are
            // placed about 56.7 units apart.
            const int steps =
                std::max(1, static_cast<int>(std::hypot(to->x - from->x, to->y - from->y) / 50));
            auto previous = from;
            for (int s = 1; s < steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                // Road points are appended after the hives and numbered on from them, so hive ids
                // and the indexes used in roads stay valid.
                auto point = makeNode(std::to_string(nodes.size() + 1), from->x + (to->x - from->x) * t,
                                      from->y + (to->y - from->y) * t, {});
                nodes.push_back(point);
                link(*previous, *point);
                previous = point;
            }
            link(*previous, *to);
        }
    }
    return nodes;
}

} // namespace pathmaps
