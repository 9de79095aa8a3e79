/*
 * Draws and hit-tests a circle around the centre of its anchored box, so a change of anchors
 * shifts picture and touch area together. The name "radius" is answered here and other names go to
 * the base class.
 */
#include "engine/display/Circle.h"

#include "engine/display/Rect.h"
#include "engine/display/Tessellation.h"

#include <cmath>

namespace engine {

bool Circle::hitsLocal(Point p) const
{
    const Bounds b = localBounds();
    return std::hypot(p.x - (b.xMin + radius), p.y - (b.yMin + radius)) <= radius;
}

std::optional<double> Circle::property(std::string_view name) const
{
    if (name == "radius") return radius;
    return DisplayObject::property(name);
}

bool Circle::setProperty(std::string_view name, double value)
{
    if (name != "radius") return DisplayObject::setProperty(name, value);
    radius = value;
    return true;
}

void Circle::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (radius <= 0) return;
    const Bounds b = localBounds();
    // The segment count comes from the radius after scaling, so an enlarged circle does not keep
    // the coarse outline of its local size.
    const int segments = circleSegments(radius * meanScale(toContent));
    paintOutline(painter, *this, ellipseOutline({b.xMin + radius, b.yMin + radius}, radius, radius, segments),
                 toContent, alpha, true);
}

} // namespace engine
