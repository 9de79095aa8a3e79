#pragma once

// Rect and RoundedRect: a w x h box placed by its anchors (default: centred on x, y).
// Filled with fillColor; outlined with strokeColor when strokeWidth > 0 (centred on the edge).
// Properties for transitions: "width", "height" (and "cornerRadius").

#include "engine/display/DisplayObject.h"

namespace engine {

class Rect : public DisplayObject
{
public:
    Rect(double w = 0, double h = 0) : w(w), h(h) {}
    double w, h;

    Bounds localBounds() const override { return anchoredBox(w, h, anchorX, anchorY); }
    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
};

class RoundedRect : public Rect
{
public:
    RoundedRect(double w = 0, double h = 0, double cornerRadius = 0) : Rect(w, h), cornerRadius(cornerRadius)
    {
    }
    double cornerRadius;

    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;
};

// Fills and strokes a closed outline given in local coordinates.
void paintOutline(Painter& painter, const DisplayObject& shape, const std::vector<Point>& localOutline,
                  const Affine& toContent, double alpha, bool convex);

} // namespace engine
