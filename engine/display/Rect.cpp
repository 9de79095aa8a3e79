/*
 * Turns boxes, rounded boxes and other closed outlines into one mesh of fill and stroke. Each
 * shape builds its outline in local coordinates, and paintOutline maps it to content before
 * tessellating. Named properties are looked up in the most derived class first and then passed to
 * the base.
 */
#include "engine/display/Rect.h"

#include "engine/display/Tessellation.h"
#include "engine/media/Effects.h"

namespace engine {

void paintOutline(Painter& painter, const DisplayObject& shape, const std::vector<Point>& localOutline,
                  const Affine& toContent, double alpha, bool convex)
{
    // The points are in content coordinates from here on, so the stroke width has to be scaled
    // separately below.
    const std::vector<Point> outline = transformed(localOutline, toContent);
    Mesh& mesh = painter.scratch();
    if (shape.fillColor.a > 0) {
        // The cheap fan suits convex outlines only; a concave one needs real triangulation or the
        // fill would spill outside it.
        if (convex)
            fillConvex(mesh, outline,
                       withAlpha(effectColour(shape.fillColor, shape.fillEffect.get()), alpha));
        else
            fillPolygon(mesh, outline,
                        withAlpha(effectColour(shape.fillColor, shape.fillEffect.get()), alpha));
    }
    // The stroke is appended after the fill because triangles are drawn in index order, which puts
    // the outline on top.
    if (shape.strokeWidth > 0 && shape.strokeColor.a > 0)
        strokePolyline(mesh, outline, true, shape.strokeWidth * meanScale(toContent),
                       withAlpha(shape.strokeColor, alpha));
    if (!mesh.indices.empty()) painter.drawMesh(mesh, shape.blendMode);
}

std::optional<double> Rect::property(std::string_view name) const
{
    if (name == "width") return w;
    if (name == "height") return h;
    return DisplayObject::property(name);
}

bool Rect::setProperty(std::string_view name, double value)
{
    if (name == "width")
        w = value;
    else if (name == "height")
        h = value;
    else
        return DisplayObject::setProperty(name, value);
    return true;
}

void Rect::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    const Bounds b = localBounds();
    paintOutline(painter, *this, {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}},
                 toContent, alpha, true);
}

std::optional<double> RoundedRect::property(std::string_view name) const
{
    if (name == "cornerRadius") return cornerRadius;
    return Rect::property(name);
}

bool RoundedRect::setProperty(std::string_view name, double value)
{
    if (name != "cornerRadius") return Rect::setProperty(name, value);
    cornerRadius = value;
    return true;
}

void RoundedRect::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    // The radius is scaled only to choose the smoothness; the outline itself stays local. A radius
    // of 20 at scale 2 becomes 40, which gives 32 segments per circle and 8 per corner.
    const double screenRadius = cornerRadius * meanScale(toContent);
    const int perCorner = std::max(2, circleSegments(screenRadius) / 4);
    paintOutline(painter, *this, roundedRectOutline(localBounds(), cornerRadius, perCorner), toContent, alpha,
                 true);
}

} // namespace engine
