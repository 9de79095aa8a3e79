/*
 * Inverts affine transforms and maps boxes through them, giving the axis-aligned box around the
 * four moved corners.
 */
#include "engine/display/Geometry.h"

namespace engine {

Affine Affine::inverse() const
{
    const double det = determinant();
    if (det == 0)
        return {0, 0, 0, 0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Bounds Affine::apply(const Bounds& local) const
{
    Bounds out;
    // An empty box holds infinities, which times a zero coefficient would give NaN corners.
    if (local.isEmpty()) return out;
    out.add(apply(Point{local.xMin, local.yMin}));
    out.add(apply(Point{local.xMax, local.yMin}));
    out.add(apply(Point{local.xMin, local.yMax}));
    out.add(apply(Point{local.xMax, local.yMax}));
    return out;
}

} // namespace engine
