#include "game/battle/hives/RoadQueries.h"

#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/world/SideFilter.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

std::optional<CPathFindGrafPath> road(CPathFindGraf& graf, const std::string& from, const std::string& to,
                                      bool mayWait)
{
    return mayWait ? graf.tryFindPath(from, to) : graf.findPath(from, to);
}

} // namespace

std::optional<Hive*> nearestReachableHive(screenGame& b, const BattleNode& from, int g, bool same,
                                          bool mayWait)
{
    CPathFindGraf& graf = b.pathGraf;
    const CheapestFrom* cheapest = graf.cheapestFrom(from._id, mayWait);
    if (!cheapest) {
        if (graf.getNodeById(from._id)) return std::nullopt; // the budget is spent
        return nullptr;                                      // no road leaves an unregistered node
    }
    // No road is cheaper than the cheapest length to its end, so the candidates are searched in
    // the order of that length, and only while it can still match the best road found: the
    // answer is the one a search to every candidate gives, for a few searches.
    double bestLength = 0;
    std::vector<Hive*> tied; // the hives whose road has the best length
    for (const int slot : cheapest->order) {
        if (!tied.empty() && cheapest->length[static_cast<std::size_t>(slot)] > bestLength) break;
        Hive* hive = screenGame::asHive(b.node(graf.idOfSlot(slot)));
        if (!hive || hive->dead || !passesSideFilter(hive->gid, g, same)) continue;
        const std::optional<CPathFindGrafPath> path = road(graf, from._id, hive->_id, mayWait);
        if (!path) return std::nullopt;
        if (path->ids.empty()) continue;
        if (tied.empty() || path->getLength() < bestLength) {
            bestLength = path->getLength();
            tied = {hive};
        } else if (path->getLength() == bestLength) {
            tied.push_back(hive);
        }
    }
    if (tied.size() <= 1) return tied.empty() ? nullptr : tied.front();
    for (const auto& n : b.nodes)
        if (std::find(tied.begin(), tied.end(), screenGame::asHive(n.get())) != tied.end())
            return screenGame::asHive(n.get());
    return tied.front();
}

std::optional<Hive*> nearestRestrictedHive(screenGame& b, const std::vector<std::string>& ids,
                                           const BattleNode& from, int g, bool same, bool mayWait)
{
    Hive* best = nullptr;
    double bestLength = 0;
    for (const std::string& id : ids) {
        Hive* hive = screenGame::asHive(b.node(id));
        if (!hive || hive->dead || !passesSideFilter(hive->gid, g, same)) continue;
        const std::optional<CPathFindGrafPath> path = road(b.pathGraf, from._id, hive->_id, mayWait);
        if (!path) return std::nullopt;
        if (path->ids.empty()) continue;
        if (!best || path->getLength() < bestLength) {
            best = hive;
            bestLength = path->getLength();
        }
    }
    return best;
}

std::optional<Hive*> nearestReachableAirHive(screenGame& b, const BattleNode& from, int g, bool same,
                                             double r, bool mayWait)
{
    CPathFindGraf& graf = b.pathGraf;
    const CheapestFrom* cheapest = graf.cheapestFrom(from._id, mayWait);
    if (!cheapest) {
        if (graf.getNodeById(from._id)) return std::nullopt;
        return nullptr;
    }
    const int start = graf.slotOf(from._id);
    Hive* best = nullptr;
    double limit = r * r;
    for (const auto& n : b.nodes) {
        Hive* hive = screenGame::asHive(n.get());
        if (!hive || hive->dead || hive->htype != "air" || !passesSideFilter(hive->gid, g, same)) continue;
        const double d2 = squaredDistance(hive->x, hive->y, from.x, from.y);
        if (d2 >= limit) continue;
        // A road leads there when the cheapest lengths reached it (the start itself has none).
        const int slot = graf.slotOf(hive->_id);
        if (slot < 0 || slot == start || !graf.getNodeById(hive->_id) ||
            !std::isfinite(cheapest->length[static_cast<std::size_t>(slot)]))
            continue;
        limit = d2;
        best = hive;
    }
    if (best && mayWait && !graf.tryFindPath(from._id, best->_id)) return std::nullopt;
    return best;
}

} // namespace game
