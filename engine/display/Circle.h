#pragma once

// Circle of a radius; its box is 2r x 2r placed by the anchors (default: centred on x, y).
// Property for transitions: "radius".

#include "engine/display/DisplayObject.h"

namespace engine {

class Circle : public DisplayObject
{
public:
    explicit Circle(double radius = 0) : radius(radius) {}
    double radius;

    Bounds localBounds() const override { return anchoredBox(2 * radius, 2 * radius, anchorX, anchorY); }
    bool hitsLocal(Point p) const override;
    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
};

} // namespace engine
