#pragma once

// The side filter (g, same) of the battle's queries: an item passes when (its gid == g) == same.
// With g = -1 and same false every item passes. Distances are compared squared.

namespace game {

inline bool passesSideFilter(int itemGid, int g, bool same)
{
    return (itemGid == g) == same;
}

inline double squaredDistance(double ax, double ay, double bx, double by)
{
    const double dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

} // namespace game
