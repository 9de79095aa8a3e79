// The battle's queries over squads and nodes. Side filter (g, same): an item passes when
// (its gid == g) == same. Squared distances are compared strictly; ties go to the earlier item.

#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/battle/world/SideFilter.h"

namespace game {

Squad* screenGame::getUnitByID(const std::string& id) const
{
    // Dead squads still in the list are found too.
    for (const auto& squad : units)
        if (squad->_id == id) return squad.get();
    return nullptr;
}

std::vector<Squad*> screenGame::getUnitsByTar(const BattleNode* n) const
{
    std::vector<Squad*> out;
    // A null node matches nothing, since a squad without a target is skipped before the
    // comparison.
    for (const auto& squad : units)
        if (!squad->dead && squad->tar && squad->tar.get() == n) out.push_back(squad.get());
    return out;
}

// Collects the squads standing at a node for its present owner: those of another side are left
// out, as are those in acts other than idle or shooting.
std::vector<Squad*> screenGame::getUnitsByHive(const BattleNode* n) const
{
    std::vector<Squad*> out;
    // Without this, a squad with no hive would match null and the side test would then read
    // through it.
    if (!n) return out;
    for (const auto& squad : units)
        if (!squad->dead && squad->hive.get() == n && squad->gid == n->gid &&
            (squad->act == "idle" || squad->act == "shooting"))
            out.push_back(squad.get());
    return out;
}

screenGame::NearestUnit screenGame::getNearestUnit(double x, double y, double r, int g, bool same) const
{
    NearestUnit best;
    // The limit starts at the squared radius and shrinks to each closer find. With r 50 it starts
    // at 2500; a squad 30 away lowers it to 900, so a later one 40 away (1600) fails. If nothing
    // is in range, the default result is returned.
    double limit = r * r;
    for (const auto& squad : units) {
        if (squad->dead || !passesSideFilter(squad->gid, g, same)) continue;
        const double d2 = squaredDistance(squad->x, squad->y, x, y);
        if (d2 < limit) {
            limit = d2;
            best = {squad.get(), d2};
        }
    }
    return best;
}

// Takes r2 already squared, unlike the radius of the other searches here. Results come in list
// order, not sorted by distance, so a max of 3 gives the first three matches in the list, which
// need not be the closest three.
std::vector<Squad*> screenGame::getNearestUnitsInRange(double x, double y, int g, bool same, double r2,
                                                       std::optional<std::size_t> max) const
{
    std::vector<Squad*> out;
    for (const auto& squad : units) {
        // Tested before adding, so a max of 0 gives an empty result; no max means no limit.
        if (max && out.size() >= *max) break;
        if (squad->dead || !passesSideFilter(squad->gid, g, same)) continue;
        if (squaredDistance(squad->x, squad->y, x, y) < r2) out.push_back(squad.get());
    }
    return out;
}

screenGame::NearestPoint screenGame::getNearestPoint(double x, double y, double r) const
{
    NearestPoint best;
    double limit = r * r;
    for (const auto& n : nodes) {
        if (n->dead) continue;
        const double d2 = squaredDistance(n->x, n->y, x, y);
        if (d2 < limit) {
            limit = d2;
            best = {n.get(), d2};
        }
    }
    return best;
}

std::pair<std::vector<Hive*>, std::vector<Squad*>> screenGame::getNearestItems(double x, double y, int g,
                                                                               bool same, double r) const
{
    std::pair<std::vector<Hive*>, std::vector<Squad*>> out;
    const double r2 = r * r;
    for (const auto& n : nodes) {
        Hive* hive = asHive(n.get());
        // Neutral hives are left out even when the side filter would pass them. The squad search
        // below has no such test.
        if (!hive || hive->dead || hive->gid == 0 || !passesSideFilter(hive->gid, g, same)) continue;
        if (squaredDistance(hive->x, hive->y, x, y) < r2) out.first.push_back(hive);
    }
    // Passes the squared radius, as that search expects, and no max.
    out.second = getNearestUnitsInRange(x, y, g, same, r2);
    return out;
}

} // namespace game
