#pragma once

// Turning shapes into triangles. Points are in content coordinates (already transformed), so
// the curve segment counts follow the size on screen.

#include "engine/display/Painter.h"

#include <vector>

namespace engine {

// Segments for a full circle of this radius on screen (12..160).
int circleSegments(double radius);

std::vector<Point> ellipseOutline(Point centre, double rx, double ry, int segments);
// Corners of `box` rounded by `radius` (clamped to half the shorter side), clockwise.
std::vector<Point> roundedRectOutline(const Bounds& box, double radius, int segmentsPerCorner);

// Triangle indices of a simple polygon (either winding, convex or concave) by ear clipping;
// empty for fewer than three points or a degenerate outline.
std::vector<int> triangulate(const std::vector<Point>& outline);

void fillConvex(Mesh& mesh, const std::vector<Point>& outline, Color color);
void fillPolygon(Mesh& mesh, const std::vector<Point>& outline, Color color);
// A band of `width` centred on the polyline, with bevelled joins.
void strokePolyline(Mesh& mesh, const std::vector<Point>& points, bool closed, double width, Color color);

// The transform's mean linear scale (for stroke widths and radii).
double meanScale(const Affine& m);
std::vector<Point> transformed(const std::vector<Point>& points, const Affine& m);
Color withAlpha(Color c, double alpha);

} // namespace engine
