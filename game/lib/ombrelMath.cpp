#include "game/lib/ombrelMath.h"

namespace game {

bool CMathExt::insidePolygon(const std::vector<MathPoint>& polygon, MathPoint point) const
{
    if (polygon.size() < 3) return false;
    bool inside = false;
    const double px = point.x;
    const double py = point.y;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const MathPoint& a = polygon[i];
        const MathPoint& b = polygon[j];
        // Horizontal edges never straddle, so the division below never divides by zero.
        if ((a.y < py && py <= b.y) || (b.y < py && py <= a.y)) {
            const double x = a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x < px) inside = !inside;
        }
    }
    return inside;
}

} // namespace game
