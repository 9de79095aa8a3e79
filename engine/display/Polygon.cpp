/*
 * Keeps the vertices as given and shifts them on demand so that the anchors place their bounding
 * box. Painting and hit testing both work on the shifted copy, so they agree on where the shape
 * lies.
 */
#include "engine/display/Polygon.h"

#include "engine/display/Rect.h"

namespace engine {

namespace {
Bounds boxOf(const std::vector<Point>& pts)
{
    Bounds b;
    for (const Point& p : pts) b.add(p);
    return b;
}
} // namespace

std::vector<Point> Polygon::localVertices() const
{
    const Bounds b = boxOf(vertices);
    if (b.isEmpty()) return {};
    // The anchor point of the box becomes the local origin: x from 10 to 30 with anchorX 0.5 gives
    // dx 20, hence -10 to 10.
    const double dx = b.xMin + b.width() * anchorX, dy = b.yMin + b.height() * anchorY;
    std::vector<Point> out;
    out.reserve(vertices.size());
    for (const Point& p : vertices) out.push_back({p.x - dx, p.y - dy});
    return out;
}

Bounds Polygon::localBounds() const
{
    const Bounds b = boxOf(vertices);
    if (b.isEmpty()) return {0, 0, 0, 0};
    return anchoredBox(b.width(), b.height(), anchorX, anchorY);
}

bool Polygon::hitsLocal(Point p) const
{
    // Even-odd crossing test.
    const std::vector<Point> v = localVertices();
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // The strict comparison counts a vertex level with p on one side only, and it skips
        // horizontal edges, so the division below cannot be by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside;
}

void Polygon::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (vertices.size() < 3) return;
    paintOutline(painter, *this, localVertices(), toContent, alpha, false);
}

} // namespace engine
