/*
 * Checks the geometry code that turns outlines and lines into triangles, mostly by area: the
 * triangles' areas are added up and compared with the known area of the shape. Too large a sum
 * means overlaps, too small a one means gaps. Strokes are judged by the extent of their vertices
 * instead.
 */
#include "engine/display/Tessellation.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {
// Half the cross product of two edges; the absolute value makes the winding irrelevant.
double triangleArea(Point a, Point b, Point c)
{
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

double coveredArea(const std::vector<Point>& pts, const std::vector<int>& tris)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        sum += triangleArea(pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]]);
    return sum;
}
} // namespace

TEST(TessellationTest, EarClippingCoversConcaveOutlinesOfEitherWinding)
{
    // An L shape of area 3 (three unit squares).
    std::vector<Point> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The second pass runs on the reversed points, so both windings are covered. Six corners give
    // four triangles, thus 12 indices.
    for (int pass = 0; pass < 2; ++pass) {
        const auto tris = triangulate(l);
        ASSERT_EQ(tris.size(), 3u * (l.size() - 2)) << "pass " << pass;
        EXPECT_NEAR(coveredArea(l, tris), 3, 1e-9) << "triangles overlap or leave holes, pass " << pass;
        std::reverse(l.begin(), l.end());
    }
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}, {2, 2}}).empty()) << "collinear points enclose nothing";
}

TEST(TessellationTest, RoundedOutlineStaysInsideItsBoxAndClampsTheRadius)
{
    const Bounds box{0, 0, 40, 20};
    const auto outline = roundedRectOutline(box, 50, 16); // radius clamps to 10
    for (const Point& p : outline) {
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 40 + 1e-9);
        EXPECT_GE(p.y, -1e-9);
        EXPECT_LE(p.y, 20 + 1e-9);
    }
    Mesh mesh;
    fillConvex(mesh, outline, Color{});
    // The exact area is 800 - 85.8 = 714.2; the tolerance allows for arcs made of straight pieces.
    EXPECT_NEAR(coveredArea(outline, mesh.indices), 40 * 20 - (4 - M_PI) * 100, 1.0)
        << "a stadium of radius 10";
}

TEST(TessellationTest, StrokeBandHasTheRequestedWidth)
{
    Mesh mesh;
    strokePolyline(mesh, {{0, 0}, {10, 0}, {10, 10}}, false, 4, Color{});
    ASSERT_FALSE(mesh.indices.empty());
    float minY = 1e9f, maxX = -1e9f;
    for (const Vertex& v : mesh.vertices) {
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
    }
    // A width of 4 puts 2 units on either side of the path.
    EXPECT_FLOAT_EQ(minY, -2);
    EXPECT_FLOAT_EQ(maxX, 12);
    Mesh none;
    strokePolyline(none, {{0, 0}}, false, 4, Color{});
    EXPECT_TRUE(none.indices.empty());
}
