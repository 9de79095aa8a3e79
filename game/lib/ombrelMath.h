#pragma once

#include <vector>

namespace game {

struct MathPoint
{
    double x = 0;
    double y = 0;
};

// Stateless plane-geometry tests.
class CMathExt
{
public:
    // Even-odd crossing test along a horizontal ray towards smaller x. The polygon is its
    // points in boundary order, closed from the last back to the first. Edges straddle the
    // point's y half-open, so a point on a left edge or on a lowest edge is outside and one on
    // a right or highest edge is inside. Fewer than three points contain nothing.
    bool insidePolygon(const std::vector<MathPoint>& polygon, MathPoint point) const;
};

} // namespace game
