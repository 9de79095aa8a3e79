#pragma once

// Small value types of the display list: points, axis-aligned bounds, 2D affine transforms
// and colours. Content coordinates are window pixels, x to the right, y downwards.

#include <algorithm>
#include <limits>

namespace engine {

struct Point
{
    double x = 0;
    double y = 0;
};

// Axis-aligned box; an empty box has xMin > xMax.
struct Bounds
{
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    double width() const { return isEmpty() ? 0 : xMax - xMin; }
    double height() const { return isEmpty() ? 0 : yMax - yMin; }
    bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    void add(Point p)
    {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    void add(const Bounds& b)
    {
        if (b.isEmpty()) return;
        add(Point{b.xMin, b.yMin});
        add(Point{b.xMax, b.yMax});
    }
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied after `inner`.
    Affine operator*(const Affine& inner) const
    {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    // A singular transform (a zero scale) inverts to one that maps everything far away.
    Affine inverse() const;
    // The transformed box of `local`, as an axis-aligned box.
    Bounds apply(const Bounds& local) const;
};

// Channels are fractions 0..1.
struct Color
{
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

} // namespace engine
