// The battle's hive operations: the tesla shot, the squad limits with the HUD counters, and the
// hive queries that the input and the AI ask.

#include "engine/display/Sprite.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hives/RoadQueries.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/battle/world/SideFilter.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <cmath>
#include <limits>

namespace game {

// Fires one shot from the hive's position shifted by (dx, dy). The side filter is false, so the
// search takes squads of sides other than the hive's. With no target it returns false before any
// random draw, effect or damage, so true means a shot really happened.
bool screenGame::shootTesla(Hive& hive, double dx, double dy, double r)
{
    const double fx = hive.x + dx, fy = hive.y + dy;
    Squad* target = getNearestUnit(fx, fy, r, hive.gid, false).squad;
    if (!target) return false;
    const double lift = static_cast<double>(app_.random.range(40, 50));
    add_super_lighting_trace({fx, fy}, {target->x, target->y - lift});
    const long long n = app_.random.range(1, 3);
    addOneShotGfx(app_, *gfxmc, target->x, target->y - 20, "blast_blue_" + std::to_string(n));
    // The skill bonus is added before the level multiplies it: with a bonus of 6 a level 2 hive
    // deals (30 + 6) * 3 = 108.
    const double damage = (30 + getSkill(hive.gid, "tesla_dmg")) * (1 + hive.lvl);
    const DamageSource source{hive.gid, 0};
    target->takeDamage(damage, dmg_type_normal, "exploded", true, &source);
    return true;
}

std::pair<int, double> screenGame::countUnitsByGid(int side) const
{
    int count = 0;
    double total = 0;
    for (const auto& squad : units) {
        if (squad->dead || squad->gid != side) continue;
        ++count;
        total += squad->nano;
    }
    return {count, total};
}

// The side check comes first because the side indexes `limits`. The comparison is strict: with a
// limit of 4, a side with 3 living squads passes and one with 4 does not.
bool screenGame::checkLimit(int side) const
{
    if (!isBattleSide(side)) return false;
    return countUnitsByGid(side).first < limits[static_cast<std::size_t>(side)];
}

void screenGame::updateLimits()
{
    // Starts every side's limit afresh before hives are counted, so repeated calls do not add up.
    // A skill of 2 and three living hives give 1 + 2 + 3 = 6.
    for (int side = 0; side < kBattleSides; ++side)
        limits[static_cast<std::size_t>(side)] = 1 + static_cast<int>(getSkill(side, "squads_max"));
    for (const auto& n : nodes) {
        if (n->utype != "hive" || n->dead) continue;
        if (isBattleSide(n->gid)) limits[static_cast<std::size_t>(n->gid)] += 1;
    }
    // The HUD texts follow once per frame (refreshHudCounters); the limits are exact at once.
}

void screenGame::refreshHudCounters()
{
    const auto [squads, total] = countUnitsByGid(player_gid);
    int hives = 0;
    // Counts living hives of all sides, while the squads and population are the player's alone.
    for (const auto& n : nodes) hives += n->utype == "hive" && !n->dead;
    const int limit = isBattleSide(player_gid) ? limits[static_cast<std::size_t>(player_gid)] : 0;
    const std::array<std::string, 3> texts = {std::to_string(squads) + "/" + std::to_string(limit),
                                              formatNumber(std::floor(total)), std::to_string(hives)};
    const std::array<engine::Group*, 3> shown = {squadstxt.get(), populationtxt.get(), hivestxt.get()};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Unchanged texts are not rebuilt. A missing group leaves its cached text alone, so the
        // counter is still filled once the group exists.
        if (!shown[i] || hudTexts_[i] == texts[i]) continue;
        hudTexts_[i] = texts[i];
        setOutlinedText(*shown[i], texts[i]);
    }
}

screenGame::Nearest screenGame::getNearestHive(double x, double y, int g, bool same, double r) const
{
    Nearest best;
    // `limit` begins as the squared radius and shrinks to the best squared distance. Being strict,
    // it excludes a hive exactly at r and keeps the earlier node on a tie.
    double limit = r * r;
    for (const auto& n : nodes) {
        Hive* hive = asHive(n.get());
        if (!hive || hive->dead || !passesSideFilter(hive->gid, g, same)) continue;
        const double d2 = squaredDistance(hive->x, hive->y, x, y);
        if (d2 < limit) {
            limit = d2;
            best = {hive, d2};
        }
    }
    return best;
}

Hive* screenGame::getNearestHiveRect(double x, double y, int g, bool same) const
{
    Hive* best = nullptr;
    double bestD2 = std::numeric_limits<double>::infinity();
    for (const auto& n : nodes) {
        Hive* hive = asHive(n.get());
        if (!hive || hive->dead || !passesSideFilter(hive->gid, g, same)) continue;
        // The box reaches 45 units aside and 80 up or down, edges excluded: a point 79 below the
        // centre hits, one 45 aside misses. Where boxes overlap, the nearer centre wins.
        if (std::abs(hive->x - x) >= 45 || std::abs(hive->y - y) >= 80) continue;
        const double d2 = squaredDistance(hive->x, hive->y, x, y);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = hive;
        }
    }
    return best;
}

Hive* screenGame::getNearestReachableHive(const BattleNode& from, int g, bool same)
{
    // The last argument forbids waiting for the search budget. The dereference depends on it,
    // since an empty optional means "ask again later", while a null hive means none was found.
    return *nearestReachableHive(*this, from, g, same, false);
}

Hive* screenGame::getNearestRestrictedHive(const std::vector<std::string>& ids, const BattleNode& from, int g,
                                           bool same)
{
    return *nearestRestrictedHive(*this, ids, from, g, same, false);
}

Hive* screenGame::getNearestReachableAirHive(const BattleNode& from, int g, bool same, double r)
{
    // Here `r` is a plain distance, squared inside the query.
    return *nearestReachableAirHive(*this, from, g, same, r, false);
}

std::vector<Hive*> screenGame::getHivesByGid(int g) const
{
    std::vector<Hive*> out;
    for (const auto& n : nodes) {
        Hive* hive = asHive(n.get());
        if (hive && !hive->dead && hive->gid == g) out.push_back(hive);
    }
    return out;
}

// `r2` is already squared: pass 90000 for 300 units. Results keep node-list order, and `max` stops
// at the first matches in that order without sorting by distance.
std::vector<Hive*> screenGame::getNearestHivesInRange(double x, double y, int g, bool same, double r2,
                                                      std::optional<std::size_t> max) const
{
    std::vector<Hive*> out;
    for (const auto& n : nodes) {
        if (max && out.size() >= *max) break;
        Hive* hive = asHive(n.get());
        if (!hive || hive->dead || !passesSideFilter(hive->gid, g, same)) continue;
        if (squaredDistance(hive->x, hive->y, x, y) < r2) out.push_back(hive);
    }
    return out;
}

} // namespace game
