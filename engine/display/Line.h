#pragma once

// Line: a polyline through points given in its local coordinates (the object's x, y move it;
// anchors are ignored). Drawn with strokeColor, strokeWidth wide (default 1).
//
//   auto road = group->add<Line>(Point{0, 0}, Point{100, 0});
//   road->append(100, 50);
//   road->strokeWidth = 4;

#include "engine/display/DisplayObject.h"

#include <vector>

namespace engine {

class Line : public DisplayObject
{
public:
    Line() { strokeWidth = 1; }
    Line(Point from, Point to) : Line() { points = {from, to}; }
    std::vector<Point> points;

    void append(double px, double py) { points.push_back({px, py}); }
    Bounds localBounds() const override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
};

} // namespace engine
