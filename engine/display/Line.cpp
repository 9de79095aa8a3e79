/*
 * Strokes an open polyline straight from its points, with no fill, and measures it for the display
 * list.
 */
#include "engine/display/Line.h"

#include "engine/display/Tessellation.h"

namespace engine {

Bounds Line::localBounds() const
{
    Bounds b;
    for (const Point& p : points) b.add(p);
    if (b.isEmpty()) return {0, 0, 0, 0};
    // Half the stroke lies on each side: (0, 0) to (100, 0) with width 4 spans x -2..102, y -2..2.
    const double half = strokeWidth / 2;
    return {b.xMin - half, b.yMin - half, b.xMax + half, b.yMax + half};
}

void Line::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (points.size() < 2 || strokeColor.a <= 0) return;
    Mesh& mesh = painter.scratch();
    strokePolyline(mesh, transformed(points, toContent), false, strokeWidth * meanScale(toContent),
                   withAlpha(strokeColor, alpha));
    if (!mesh.indices.empty()) painter.drawMesh(mesh, blendMode);
}

} // namespace engine
