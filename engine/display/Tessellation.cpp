/*
 * Turns outlines and polylines into indexed triangles appended to a caller's mesh. The outline
 * builders return points without repeating the first, since the fill functions and closed strokes
 * join the last point to the first themselves. Fills and strokes offset their indices by the
 * vertices already present, so several pieces can share one mesh. The functions work in whatever
 * units the points use; callers that transform points first must scale widths to match, which is
 * what meanScale is for.
 */
#include "engine/display/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

int circleSegments(double radius)
{
    // Radius 50 gives 40 segments; radius 10 would give 8 and is raised to 12, while 200 and above
    // stay at 160.
    return std::clamp(static_cast<int>(std::ceil(radius * 0.8)), 12, 160);
}

std::vector<Point> ellipseOutline(Point centre, double rx, double ry, int segments)
{
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const double t = 2 * std::numbers::pi * i / segments;
        out.push_back({centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)});
    }
    return out;
}

std::vector<Point> roundedRectOutline(const Bounds& box, double radius, int segmentsPerCorner)
{
    // Corners may not overlap, so the radius stops at half the shorter side: a 100 x 40 box asked
    // for 30 gets 20.
    const double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    if (r <= 0)
        return {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
    const Point centres[4] = {{box.xMax - r, box.yMin + r},
                              {box.xMax - r, box.yMax - r},
                              {box.xMin + r, box.yMax - r},
                              {box.xMin + r, box.yMin + r}};
    std::vector<Point> out;
    for (int corner = 0; corner < 4; ++corner) {
        // Screen angles (y down): top-right corner spans -90..0 degrees, and so on clockwise.
        const double start = (corner - 1) * std::numbers::pi / 2;
        // Both ends of the arc are included, giving segmentsPerCorner + 1 points per corner; the
        // straight sides arise between one arc's last point and the next arc's first.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const double t = start + (std::numbers::pi / 2) * i / segmentsPerCorner;
            out.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
        }
    }
    return out;
}

namespace {

// Twice the signed area of triangle o, a, b: positive for a convex corner in a ring of positive
// area, zero when the points are in line.
double cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum whose sign tells the winding. The square (0, 0), (1, 0), (1, 1), (0, 1) gives +1,
// although it runs clockwise on a y-down screen.
double signedArea(const std::vector<Point>& pts)
{
    double area = 0;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    return area / 2;
}

bool insideTriangle(Point p, Point a, Point b, Point c)
{
    // Counter-clockwise triangle in the maths sense (positive area); boundary counts as inside.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

void addVertex(Mesh& mesh, Point p, Color color)
{
    mesh.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), color});
}

} // namespace

// Returns index triples into the outline, at most n - 2 triangles. Fewer than three points or zero
// area give none, and input on which no further ear is found gives only those clipped so far.
std::vector<int> triangulate(const std::vector<Point>& outline)
{
    std::vector<int> result;
    const int n = static_cast<int>(outline.size());
    if (n < 3) return result;
    const double area = signedArea(outline);
    if (area == 0) return result;
    std::vector<int> ring(static_cast<std::size_t>(n));
    // Reversing a negative outline makes the ring's area positive, which the convexity and inside
    // tests below rely on. The entries remain indices into the caller's outline.
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;

    // O(n^2) ear clipping; the guard stops on self-intersecting input instead of looping.
    int guard = 2 * n;
    std::size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t ia = (i + k) % m, ib = (ia + 1) % m, ic = (ia + 2) % m;
            const Point a = outline[ring[ia]], b = outline[ring[ib]], c = outline[ring[ic]];
            if (cross(a, b, c) <= 0) continue; // reflex or flat
            bool empty = true;
            // An ear may be cut only if no other ring vertex lies in it or on its edge; otherwise
            // the triangle could cover ground outside the shape.
            for (std::size_t q = 0; q < m && empty; ++q) {
                if (q == ia || q == ib || q == ic) continue;
                empty = !insideTriangle(outline[ring[q]], a, b, c);
            }
            if (!empty) continue;
            result.insert(result.end(), {ring[ia], ring[ib], ring[ic]});
            // Only the ear's tip leaves the ring. For a square, clipping 0, 1, 2 removes 1 and
            // leaves 0, 2, 3 as the last triangle.
            ring.erase(ring.begin() + static_cast<long>(ib));
            // The search resumes at the ear's first corner; the modulo keeps the index valid now
            // that the ring is one shorter.
            i = ia % ring.size();
            clipped = true;
            guard = 2 * n;
            break;
        }
        if (!clipped) break;
    }
    if (ring.size() == 3) result.insert(result.end(), {ring[0], ring[1], ring[2]});
    return result;
}

void fillConvex(Mesh& mesh, const std::vector<Point>& outline, Color color)
{
    if (outline.size() < 3) return;
    const int base = static_cast<int>(mesh.vertices.size());
    for (const Point& p : outline) addVertex(mesh, p, color);
    // A fan from the first vertex: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4), each
    // shifted by base.
    for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i)
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

void fillPolygon(Mesh& mesh, const std::vector<Point>& outline, Color color)
{
    const std::vector<int> tris = triangulate(outline);
    // Checked before adding vertices, so an outline that yields no triangles leaves the mesh
    // untouched.
    if (tris.empty()) return;
    const int base = static_cast<int>(mesh.vertices.size());
    for (const Point& p : outline) addVertex(mesh, p, color);
    for (int t : tris) mesh.indices.push_back(base + t);
}

// Builds one quad per segment and a join at each shared point. Open lines end flush with their end
// points, with no caps.
void strokePolyline(Mesh& mesh, const std::vector<Point>& points, bool closed, double width, Color color)
{
    const std::size_t n = points.size();
    if (n < 2 || width <= 0) return;
    const double half = width / 2;
    const std::size_t segments = closed ? n : n - 1;
    std::vector<Point> normals; // of each segment
    for (std::size_t s = 0; s < segments; ++s) {
        const Point a = points[s], b = points[(s + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Each normal is already half the width long: (0, 0) to (10, 0) at width 4 gives (0, 2).
        // Repeated points get a zero normal, which avoids dividing by zero and collapses their
        // quad.
        normals.push_back(len > 0 ? Point{-dy / len * half, dx / len * half} : Point{0, 0});
    }
    for (std::size_t s = 0; s < segments; ++s) {
        const Point a = points[s], b = points[(s + 1) % n], nv = normals[s];
        const int base = static_cast<int>(mesh.vertices.size());
        addVertex(mesh, {a.x + nv.x, a.y + nv.y}, color);
        addVertex(mesh, {b.x + nv.x, b.y + nv.y}, color);
        addVertex(mesh, {b.x - nv.x, b.y - nv.y}, color);
        addVertex(mesh, {a.x - nv.x, a.y - nv.y}, color);
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Bevel joins: fill the wedge between consecutive segments on both sides.
    const std::size_t joins = closed ? n : n - 2;
    for (std::size_t j = 0; j < joins; ++j) {
        // A closed join j sits at point j, so with 4 points join 0 links segments 3 and 0. An open
        // join j sits at point j + 1 between segments j and j + 1, and two points have none.
        const std::size_t s0 = closed ? (j + segments - 1) % segments : j, s1 = (s0 + 1) % segments;
        const Point p = points[closed ? j : j + 1], n0 = normals[s0], n1 = normals[s1];
        const int base = static_cast<int>(mesh.vertices.size());
        addVertex(mesh, p, color);
        addVertex(mesh, {p.x + n0.x, p.y + n0.y}, color);
        addVertex(mesh, {p.x + n1.x, p.y + n1.y}, color);
        addVertex(mesh, {p.x - n0.x, p.y - n0.y}, color);
        addVertex(mesh, {p.x - n1.x, p.y - n1.y}, color);
        // One triangle closes the gap on the outer side of the bend; the other falls on the inner
        // side, where the quads already overlap.
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 3, base + 4});
    }
}

double meanScale(const Affine& m)
{
    // The root of the area factor gives one width for uneven scaling: 2 by 8 yields 4. The
    // absolute value keeps mirrored transforms from producing NaN.
    return std::sqrt(std::abs(m.determinant()));
}

std::vector<Point> transformed(const std::vector<Point>& points, const Affine& m)
{
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(m.apply(p));
    return out;
}

Color withAlpha(Color c, double alpha)
{
    // Multiplies rather than replaces, so the colour's own transparency is kept: 0.5 at alpha 0.5
    // becomes 0.25.
    c.a = static_cast<float>(c.a * alpha);
    return c;
}

} // namespace engine
