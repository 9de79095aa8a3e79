#pragma once

// Polygon: a simple (convex or concave) outline. The vertices are shifted so that their
// bounding box is placed by the anchors: with the default anchors, (x, y) is the box's centre.

#include "engine/display/DisplayObject.h"

#include <vector>

namespace engine {

class Polygon : public DisplayObject
{
public:
    Polygon() = default;
    explicit Polygon(std::vector<Point> vertices) : vertices(std::move(vertices)) {}
    std::vector<Point> vertices;

    // The vertices in local coordinates (after the anchor shift).
    std::vector<Point> localVertices() const;
    Bounds localBounds() const override;
    bool hitsLocal(Point p) const override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
};

} // namespace engine
