/*
 * Paints the ground of a map picture: paintField lays the domain's terrain over the whole surface,
 * paintGap cuts a channel between two nodes, and paintRoads draws the paved roads and the pads
 * under the nodes. Each paints over what is there, so paintField has to come first. The biome's id
 * picks the look; for terrain and paving an unknown id falls back to the biome's own colours. Map
 * coordinates are used as they are, in the field's units. One generator is passed through the
 * painters, so adding, dropping or reordering a draw changes the random art after it.
 */
#include "Ground.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr int kW = 2048, kH = 1024;

double rx(engine::Random& rnd)
{
    return rnd.next() * kW;
}
double ry(engine::Random& rnd)
{
    return rnd.next() * kH;
}
double between(engine::Random& rnd, double lo, double hi)
{
    return lo + rnd.next() * (hi - lo);
}

// Several draws never go into one call's arguments: compilers evaluate those in different
// orders, and the art must come out the same from every build. The helpers below draw in a
// fixed order, last value first, which is the order the shipped art was painted in.

// A random place and size.
struct Spot
{
    double x, y, r;
};
Spot spot(engine::Random& rnd, double lo, double hi)
{
    // Size first, then y, then x. The last draw can sit in the return because it is the only one
    // there.
    const double r = between(rnd, lo, hi), y = ry(rnd);
    return {rx(rnd), y, r};
}
// A random place and the two radii of an ellipse.
struct Fleck
{
    double x, y, rx, ry;
};
Fleck fleck(engine::Random& rnd, double rxLo, double rxHi, double ryLo, double ryHi)
{
    // Four draws in the order height, width, y, x; the commas here separate declarations, which
    // run from left to right, unlike call arguments.
    const double h = between(rnd, ryLo, ryHi), w = between(rnd, rxLo, rxHi), y = ry(rnd);
    return {rx(rnd), y, w, h};
}

// Fills the surface, then lays soft patches over it, the odd ones dark and the even ones light. A
// patch costs three draws, so the default 70 use 210; changing the count shifts all later random
// art.
void base(cairo_t* cr, Rgb c, Rgb dark, Rgb light, engine::Random& rnd, int patches = 70)
{
    setColor(cr, c);
    cairo_paint(cr);
    for (int i = 0; i < patches; ++i) {
        const Spot s = spot(rnd, 60, 220);
        groundPatch(cr, s.x, s.y, s.r, withAlpha(i % 2 ? dark : light, 0.35));
    }
}

double distanceToRoads(const MapDoc& m, double x, double y)
{
    // With no roads the distance stays at 1e9, so every place counts as clear. A road is a pair of
    // indices into the nodes, and both must be in range.
    double d = 1e9;
    for (const auto& [a, b] : m.roads) d = std::min(d, segmentDistance(x, y, m.nodes[a], m.nodes[b]));
    return d;
}

// A place for a pool of radius r clear of the roads and the nodes (the last try when none is).
Pt freeSpot(const MapDoc& m, double r, engine::Random& rnd)
{
    Pt p;
    // At most 40 tries, two draws each, so the search ends on a crowded map too, and the number of
    // draws used depends on the map.
    for (int tries = 0; tries < 40; ++tries) {
        p = {rx(rnd), ry(rnd)};
        // A pool of radius 50 needs its centre more than 80 from every road's middle line and more
        // than 140 from every node that is not bare.
        bool clear = distanceToRoads(m, p.first, p.second) > r + 30;
        for (const MapNode& n : m.nodes)
            clear = clear && (n.bare || std::hypot(n.x - p.first, n.y - p.second) > r + 90);
        if (clear) break;
    }
    return p;
}

// A pool made of a few overlapping circles: the rim is a wide stroke under the fill, so only
// the outer edge of the union shows.
void pool(cairo_t* cr, double x, double y, double r, Rgb fill, Rgb rim, engine::Random& rnd)
{
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = rnd.next() * 2 * M_PI, d = rnd.next() * r * 0.5;
        cairo_new_sub_path(cr);
        // The squash is undone before any stroke, so the circles are flattened but the rim keeps
        // an even width.
        cairo_save(cr);
        cairo_translate(cr, x + std::cos(a) * d, y + std::sin(a) * d * 0.6);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, r * between(rnd, 0.45, 0.75), 0, 2 * M_PI);
        cairo_restore(cr);
    }
    // All circles turn the same way, so the winding rule keeps their overlaps filled; even-odd
    // would punch holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The rim's stroke clears the path, so a copy is kept for the fill and then freed. The fill
    // hides the inner half of the 8-wide rim and leaves 4 showing.
    cairo_path_t* shape = cairo_copy_path(cr);
    strokeOnly(cr, rim, 8);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    fillOnly(cr, fill);
}

// A crack from a random place: a jagged walk of minSteps to maxSteps pieces about `len` long.
std::vector<Pt> crack(engine::Random& rnd, int minSteps, int maxSteps, double len)
{
    const int steps = int(rnd.range(minSteps, maxSteps));
    double y = ry(rnd), x = rx(rnd);
    std::vector<Pt> pts{{x, y}};
    double a = rnd.next() * 2 * M_PI;
    for (int i = 0; i < steps; ++i) {
        // The heading drifts by up to 0.9 radians a step, so the crack wanders. x and y get their
        // own lengths, which roughens the angle further; with len 36 the factor gives 21.6 to
        // 43.2.
        a += between(rnd, -0.9, 0.9);
        x += std::cos(a) * len * between(rnd, 0.6, 1.2);
        y += std::sin(a) * len * between(rnd, 0.6, 1.2);
        pts.push_back({x, y});
    }
    return pts;
}

void strokePath(cairo_t* cr, const std::vector<Pt>& pts, Rgb c, double width)
{
    // Adding a line to an empty path only moves to the point, so the loop needs no special first
    // step, and an empty list draws nothing.
    cairo_new_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    strokeOnly(cr, c, width);
}

void jungle(cairo_t* cr, const MapDoc& m, engine::Random& rnd)
{
    base(cr, rgb255(72, 140, 62), rgb255(48, 108, 46), rgb255(104, 172, 82), rnd);
    for (int i = 0; i < 7; ++i) {
        const double r = between(rnd, 40, 90);
        const auto [x, y] = freeSpot(m, r, rnd);
        ellipse(cr, x, y, r, r * 0.45, rgb255(112, 86, 52), 0);
        ellipse(cr, x - r * 0.1, y - r * 0.05, r * 0.7, r * 0.28, rgb255(120, 170, 190, 0.55), 0);
    }
    const Rgb blades[] = {rgb255(40, 100, 40, 0.8), rgb255(96, 170, 70, 0.8), rgb255(130, 196, 90, 0.7)};
    for (int i = 0; i < 2600; ++i) {
        const double x = rx(rnd), y = ry(rnd);
        // Three blades fan out from one tuft: roots at x - 3, x and x + 3, tips at x - 9, x and x
        // + 9. Each height is a draw of its own.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x + k * 3, y);
            cairo_curve_to(cr, x + k * 4, y - 6, x + k * 7, y - 10, x + k * 9, y - between(rnd, 10, 16));
        }
        strokeOnly(cr, blades[i % 3], 2);
    }
}

void toxic(cairo_t* cr, const MapDoc& m, engine::Random& rnd)
{
    base(cr, rgb255(96, 104, 72), rgb255(70, 76, 54), rgb255(124, 130, 90), rnd);
    for (int i = 0; i < 25; ++i) {
        const Spot s = spot(rnd, 30, 80);
        groundPatch(cr, s.x, s.y, s.r, rgb255(150, 90, 50, 0.25));
    }
    for (int i = 0; i < 110; ++i) strokePath(cr, crack(rnd, 4, 9, 36), rgb255(52, 56, 40, 0.8), 2.5);
    for (int i = 0; i < 16; ++i) {
        const double r = between(rnd, 50, 110);
        const auto [x, y] = freeSpot(m, r, rnd);
        // The glow lies under the pool and reaches half as far again; bubbles come last, with
        // centres within 0.5r sideways and 0.25r up or down.
        glow(cr, x, y, r * 1.5, rgb255(150, 255, 80, 0.35));
        pool(cr, x, y, r, rgb255(112, 212, 56), rgb255(50, 90, 30), rnd);
        for (int k = 0; k < 6; ++k) {
            const double br = between(rnd, 3, 8), dy = between(rnd, -r, r) * 0.25,
                         dx = between(rnd, -r, r) * 0.5;
            circle(cr, x + dx, y + dy, br, rgb255(190, 255, 130, 0.9), 1.5);
        }
    }
}

void desert(cairo_t* cr, engine::Random& rnd)
{
    base(cr, rgb255(232, 192, 124), rgb255(214, 168, 104), rgb255(246, 214, 150), rnd, 40);
    for (int i = 0; i < 70; ++i) {
        const double y0 = ry(rnd), amp = between(rnd, 8, 26), wave = between(rnd, 180, 420),
                     ph = rnd.next() * 6;
        const double x0 = rx(rnd) - 600, x1 = x0 + between(rnd, 500, 1400);
        // Both passes use the same drawn shape; the second, lighter line is 4 lower and makes the
        // ridge look raised.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            for (double x = x0; x <= x1; x += 16)
                cairo_line_to(cr, x, y0 + pass * 4 + amp * std::sin(x / wave * 2 * M_PI + ph));
            strokeOnly(cr, pass ? rgb255(252, 226, 170, 0.7) : rgb255(196, 146, 86, 0.55), 3);
        }
    }
    for (int i = 0; i < 500; ++i) {
        const Fleck f = fleck(rnd, 2, 5, 1.5, 3);
        ellipse(cr, f.x, f.y, f.rx, f.ry, rgb255(176, 128, 86, 0.8), 0);
    }
}

void tech(cairo_t* cr, engine::Random& rnd)
{
    setColor(cr, rgb255(40, 50, 76));
    cairo_paint(cr);
    const int t = 128;
    for (int y = 0; y < kH; y += t)
        for (int x = 0; x < kW; x += t) {
            const Rgb plate = shade(rgb255(52, 64, 94), between(rnd, 0.9, 1.1));
            // The inset of 3 on each side leaves a seam 6 wide between plates. Light edges at the
            // top and left and dark ones at the bottom and right make a plate stand out.
            cairo_rectangle(cr, x + 3, y + 3, t - 6, t - 6);
            fillOnly(cr, plate);
            line(cr, x + 4, y + 4, x + t - 4, y + 4, rgb255(120, 140, 184, 0.35), 2);
            line(cr, x + 4, y + 4, x + 4, y + t - 4, rgb255(120, 140, 184, 0.35), 2);
            line(cr, x + 4, y + t - 4, x + t - 4, y + t - 4, rgb255(16, 20, 34, 0.6), 2);
            line(cr, x + t - 4, y + 4, x + t - 4, y + t - 4, rgb255(16, 20, 34, 0.6), 2);
            for (const auto& [dx, dy] : {Pt{12, 12}, Pt{t - 12, 12}, Pt{12, t - 12}, Pt{t - 12, t - 12}})
                circle(cr, x + dx, y + dy, 3, rgb255(140, 160, 200, 0.8), 0);
            // The draw is made for every plate, lit or not, so changing the chance does not shift
            // the later draws.
            if (rnd.next() < 0.06) glow(cr, x + t / 2, y + t / 2, t * 0.6, rgb255(80, 220, 255, 0.18));
        }
    for (int i = 0; i < 45; ++i) {
        // Snaps the start to a grid of 64, and each step moves 64 along one axis, so circuits line
        // up with the plates' edges and centres.
        double x = std::floor(rx(rnd) / 64) * 64, y = std::floor(ry(rnd) / 64) * 64;
        cairo_move_to(cr, x, y);
        for (int k = 0; k < rnd.range(4, 8); ++k) {
            (rnd.next() < 0.5 ? x : y) += (rnd.next() < 0.5 ? -64 : 64);
            cairo_line_to(cr, x, y);
        }
        strokeOnly(cr, rgb255(80, 220, 255, 0.4), 3);
        circle(cr, x, y, 5, rgb255(140, 240, 255, 0.9), 0);
    }
}

void sea(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd)
{
    base(cr, rgb255(36, 104, 170), rgb255(24, 78, 140), rgb255(52, 130, 196), rnd, 60);
    for (int i = 0; i < 700; ++i) {
        const double x = rx(rnd), y = ry(rnd), r = between(rnd, 10, 24);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, M_PI + 0.5, 2 * M_PI - 0.5);
        strokeOnly(cr, rgb255(220, 240, 255, 0.3), 2);
    }
    // The land is wherever the roads and the nodes are: shallows, then sand.
    const auto land = [&](double road, double pad, Rgb c) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // c2 is the index of the road's second node; c is already the colour.
        for (const auto& [a, c2] : m.roads) {
            cairo_move_to(cr, m.nodes[a].x, m.nodes[a].y);
            cairo_line_to(cr, m.nodes[c2].x, m.nodes[c2].y);
            strokeOnly(cr, c, road);
        }
        for (const MapNode& n : m.nodes)
            if (!n.bare) circle(cr, n.x, n.y, pad, c, 0);
    };
    // Each layer is finished before the next, so the land joins up. Roads of 280, 230 and 216
    // leave 25 of shallows and 7 of darker sand on each side; the node discs leave 30 and 8.
    land(280, 185, rgb255(80, 176, 210, 0.8));
    land(230, 155, shade(b.road, 0.85));
    land(216, 147, b.road);
    for (int i = 0; i < 900; ++i) {
        const double x = rx(rnd), y = ry(rnd);
        // Grains are kept only near a road, well inside the sand's half-width of 108; the two
        // draws are used either way, so the map does not alter the count.
        if (distanceToRoads(m, x, y) < 90) circle(cr, x, y, 1.5, rgb255(200, 170, 110, 0.5), 0);
    }
}

void oriental(cairo_t* cr, const MapDoc& m, engine::Random& rnd)
{
    const Rgb gravel = rgb255(222, 214, 192);
    setColor(cr, gravel);
    cairo_paint(cr);
    const double ph = rnd.next() * 6;
    for (int y = 8; y < kH; y += 16) {
        cairo_new_path(cr);
        for (int x = 0; x <= kW; x += 16) cairo_line_to(cr, x, y + 4 * std::sin(x / 70.0 + ph + y / 90.0));
        strokeOnly(cr, rgb255(196, 186, 160, 0.8), 2);
    }
    for (int i = 0; i < 9; ++i) {
        const double r = between(rnd, 30, 70);
        const auto [x, y] = freeSpot(m, r, rnd);
        // Wipes out the rake lines to r + 70, which leaves room for the rings: with r = 50 they
        // lie at 66, 82, 98 and 114 inside a patch of 120.
        circle(cr, x, y, r + 70, gravel, 0);
        for (int k = 1; k <= 4; ++k) {
            pathCircle(cr, x, y, r + k * 16);
            strokeOnly(cr, rgb255(196, 186, 160, 0.9), 2);
        }
        pool(cr, x, y, r * 1.4, rgb255(110, 146, 78), rgb255(70, 100, 50), rnd);
        polygon(cr,
                {{x - r * 0.4, y + r * 0.1},
                 {x - r * 0.2, y - r * 0.4},
                 {x + r * 0.3, y - r * 0.3},
                 {x + r * 0.4, y + r * 0.1}},
                rgb255(150, 146, 140), 2.5);
    }
    for (int i = 0; i < 400; ++i) {
        const Fleck f = fleck(rnd, 2.5, 4.5, 1.5, 2.5);
        ellipse(cr, f.x, f.y, f.rx, f.ry, rgb255(255, 176, 206, 0.85), 0);
    }
}

void industrial(cairo_t* cr, engine::Random& rnd)
{
    setColor(cr, rgb255(60, 55, 52));
    cairo_paint(cr);
    const int w = 256, h = 128;
    // Odd rows start half a plate to the left, at -128, so the joints alternate as in brickwork;
    // those rows need nine plates instead of eight.
    for (int row = 0, y = 0; y < kH; ++row, y += h)
        for (int x = -(row % 2) * w / 2; x < kW; x += w) {
            cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
            fillOnly(cr, shade(rgb255(110, 100, 92), between(rnd, 0.9, 1.08)));
            for (int k = 10; k < w - 4; k += 32) {
                circle(cr, x + k, y + 9, 2.5, rgb255(160, 150, 140), 0);
                circle(cr, x + k, y + h - 9, 2.5, rgb255(160, 150, 140), 0);
            }
        }
    for (int i = 0; i < 45; ++i) {
        const Spot s = spot(rnd, 30, 100);
        groundPatch(cr, s.x, s.y, s.r, rgb255(150, 80, 40, 0.3));
    }
    for (int i = 0; i < 16; ++i) {
        const double x = rx(rnd), y = ry(rnd), r = between(rnd, 20, 60);
        ellipse(cr, x, y, r, r * 0.5, rgb255(26, 24, 28, 0.55), 0);
        ellipse(cr, x - r * 0.2, y - r * 0.1, r * 0.3, r * 0.12, rgb255(120, 90, 160, 0.3), 0);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = rx(rnd), y = ry(rnd);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, 320, 26);
        // Clipping uses up the path, so the rectangle is laid again for the yellow fill. The clip
        // cuts the slanted stripes at the bar's ends until the restore lifts it.
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, 320, 26);
        fillOnly(cr, rgb255(230, 190, 40));
        for (int k = -30; k < 340; k += 30) {
            cairo_move_to(cr, x + k, y + 26);
            cairo_line_to(cr, x + k + 15, y + 26);
            cairo_line_to(cr, x + k + 30, y);
            cairo_line_to(cr, x + k + 15, y);
            cairo_close_path(cr);
            fillOnly(cr, rgb255(30, 28, 26));
        }
        cairo_restore(cr);
    }
}

void space(cairo_t* cr, engine::Random& rnd)
{
    base(cr, rgb255(118, 118, 130), rgb255(96, 96, 108), rgb255(140, 140, 150), rnd);
    for (int i = 0; i < 2400; ++i) {
        const double v = rnd.next() < 0.5 ? 0.35 : 0.7;
        const Spot s = spot(rnd, 0.8, 2);
        circle(cr, s.x, s.y, s.r, grey(v, 0.5), 0);
    }
    for (int i = 0; i < 70; ++i) {
        // The first six craters are large and lie beneath the later small ones. Either branch
        // takes one draw.
        const double x = rx(rnd), y = ry(rnd), r = i < 6 ? between(rnd, 90, 150) : between(rnd, 12, 70);
        ellipse(cr, x, y, r * 1.08, r * 0.6, rgb255(150, 150, 160), 0);
        ellipse(cr, x, y, r, r * 0.55, rgb255(84, 84, 96), 0);
        ellipse(cr, x + r * 0.12, y + r * 0.08, r * 0.8, r * 0.42, rgb255(104, 104, 116), 0);
    }
}

void doom(cairo_t* cr, const MapDoc& m, engine::Random& rnd)
{
    base(cr, rgb255(52, 30, 28), rgb255(34, 20, 20), rgb255(72, 42, 36), rnd);
    for (int i = 0; i < 6; ++i) {
        const double r = between(rnd, 40, 80);
        const auto [x, y] = freeSpot(m, r, rnd);
        glow(cr, x, y, r * 2, rgb255(255, 110, 20, 0.45));
        pool(cr, x, y, r, rgb255(255, 120, 30), rgb255(90, 30, 10), rnd);
    }
    for (int i = 0; i < 50; ++i) {
        // The same points are stroked three times, from a wide faint glow to a thin bright core,
        // so the crack is kept rather than drawn anew.
        const auto pts = crack(rnd, 6, 12, 40);
        strokePath(cr, pts, rgb255(255, 90, 20, 0.3), 14);
        strokePath(cr, pts, rgb255(255, 140, 40, 0.9), 4);
        strokePath(cr, pts, rgb255(255, 230, 130), 1.5);
    }
    for (int i = 0; i < 350; ++i) {
        const Spot s = spot(rnd, 1, 2.5);
        circle(cr, s.x, s.y, s.r, rgb255(255, 150, 60, 0.7), 0);
    }
}

void alien(cairo_t* cr, engine::Random& rnd)
{
    base(cr, rgb255(110, 54, 130), rgb255(86, 40, 104), rgb255(136, 72, 150), rnd);
    for (int i = 0; i < 380; ++i) {
        const double x = rx(rnd), y = ry(rnd), r = between(rnd, 14, 42);
        ellipse(cr, x, y, r, r * 0.8, rgb255(150, 84, 168, 0.55), 0);
        pathEllipse(cr, x, y, r, r * 0.8);
        strokeOnly(cr, rgb255(70, 30, 90, 0.6), 3);
        circle(cr, x - r * 0.3, y - r * 0.25, r * 0.18, rgb255(220, 170, 230, 0.5), 0);
    }
    for (int i = 0; i < 30; ++i) {
        const double x = rx(rnd), y = ry(rnd);
        cairo_move_to(cr, x, y);
        // The end point is drawn before the control points, and y before x; the initialisers run
        // in the written order, which fixes the curve.
        const double y3 = between(rnd, -160, 160), x3 = between(rnd, -300, 300), y2 = between(rnd, -120, 120),
                     x2 = between(rnd, -200, 200), y1 = between(rnd, -120, 120), x1 = between(rnd, -200, 200);
        cairo_curve_to(cr, x + x1, y + y1, x + x2, y + y2, x + x3, y + y3);
        strokeOnly(cr, rgb255(230, 90, 200, 0.5), between(rnd, 3, 6));
    }
    for (int i = 0; i < 220; ++i) {
        const double x = rx(rnd), y = ry(rnd);
        glow(cr, x, y, 12, rgb255(120, 255, 220, 0.5));
        circle(cr, x, y, between(rnd, 1.5, 3.5), rgb255(170, 255, 230), 0);
    }
}

// The paving of each domain's roads: edge, body, and the pattern on top.
struct Paving
{
    Rgb edge, body, mark;
    // Width is that of the body; the edge and the shadow are wider by fixed amounts in paintRoads.
    // A mark width of 0 or a fully transparent underGlow skips that layer.
    double width = 30, markWidth = 0;
    std::vector<double> dash; // the mark's dash pattern; empty: a solid mark
    Rgb underGlow{0, 0, 0, 0};
};

Paving pavingOf(const Biome& b)
{
    const std::string& d = b.id;
    if (d == "jungle") return {rgb255(96, 70, 40), rgb255(156, 120, 74), rgb255(176, 142, 96), 30, 12, {}};
    if (d == "toxic")
        return {rgb255(70, 66, 50), rgb255(150, 142, 112), rgb255(230, 200, 40), 30, 4, {20, 16}};
    if (d == "desert")
        return {rgb255(130, 84, 46), rgb255(190, 142, 88), rgb255(160, 112, 66), 32, 3, {30, 8}};
    if (d == "tech")
        return {rgb255(20, 26, 40), rgb255(40, 50, 70),        rgb255(90, 230, 255), 30, 4,
                {26, 14},           rgb255(80, 220, 255, 0.25)};
    // The mark is as wide as the road and dashed 4 on, 10 off, so it shows as planks across the
    // way.
    if (d == "sea") return {rgb255(96, 62, 32), rgb255(176, 122, 72), rgb255(120, 80, 44), 30, 30, {4, 10}};
    if (d == "oriental")
        return {rgb255(120, 112, 100), rgb255(150, 144, 132), rgb255(200, 194, 180), 32, 26, {22, 6}};
    if (d == "industrial")
        return {rgb255(230, 190, 40), rgb255(66, 62, 62), rgb255(235, 235, 235), 32, 3, {18, 18}};
    if (d == "space")
        return {rgb255(70, 74, 90),        rgb255(150, 156, 172), rgb255(120, 200, 255), 30, 5, {3, 24},
                rgb255(120, 200, 255, 0.2)};
    if (d == "doom")
        return {rgb255(20, 10, 10), rgb255(44, 28, 26),       rgb255(92, 54, 46), 30, 3,
                {10, 14},           rgb255(255, 100, 20, 0.4)};
    if (d == "alien")
        return {rgb255(40, 100, 96),       rgb255(80, 164, 152), rgb255(170, 255, 230, 0.7), 30, 8, {},
                rgb255(120, 255, 220, 0.2)};
    return {shade(b.road, 0.6), b.road, withAlpha(shade(b.road, 1.3), 0.8), 28, 3, {18, 22}};
}

void strokeRoads(cairo_t* cr, const MapDoc& m, Rgb c, double width, const std::vector<double>& dash = {})
{
    if (c.a <= 0 || width <= 0) return;
    if (!dash.empty()) cairo_set_dash(cr, dash.data(), int(dash.size()), 0);
    for (const auto& [a, b] : m.roads) {
        cairo_move_to(cr, m.nodes[a].x, m.nodes[a].y);
        cairo_line_to(cr, m.nodes[b].x, m.nodes[b].y);
        strokeOnly(cr, c, width);
    }
    // Back to solid lines, or later strokes on this context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

double segmentDistance(double x, double y, const MapNode& a, const MapNode& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The nearest point on the line, held between the ends: from (0,0) to (10,0), the point (13,4)
    // gives 1.3, held at 1, and a distance of 5. Two nodes in one place have no direction, so t is
    // 0 and the distance is to a.
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

void paintField(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd)
{
    const std::string& d = b.id;
    if (d == "jungle")
        jungle(cr, m, rnd);
    else if (d == "toxic")
        toxic(cr, m, rnd);
    else if (d == "desert")
        desert(cr, rnd);
    else if (d == "tech")
        tech(cr, rnd);
    else if (d == "sea")
        sea(cr, m, b, rnd);
    else if (d == "oriental")
        oriental(cr, m, rnd);
    else if (d == "industrial")
        industrial(cr, rnd);
    else if (d == "space")
        space(cr, rnd);
    else if (d == "doom")
        doom(cr, m, rnd);
    else if (d == "alien")
        alien(cr, rnd);
    else {
        base(cr, b.near, shade(b.near, 0.92), shade(b.near, 1.08), rnd, 90);
        for (int i = 0; i < 600; ++i) {
            const Spot s = spot(rnd, 1.5, 4);
            circle(cr, s.x, s.y, s.r, withAlpha(shade(b.near, 0.8), 0.5), 0);
        }
    }
}

void paintGap(cairo_t* cr, const Biome& b, const MapNode& from, const MapNode& to, double reach)
{
    const std::string& d = b.id;
    // Blue water is the default; each domain below overrides just what differs, so toxic and alien
    // keep this shine.
    Rgb fill = rgb255(70, 150, 204), rim = rgb255(30, 80, 130), shine = rgb255(220, 240, 255, 0.5);
    Rgb halo{0, 0, 0, 0};
    // In the desert it is a dry ravine.
    if (d == "desert")
        fill = rgb255(120, 78, 46), rim = rgb255(74, 46, 28), shine = rgb255(168, 116, 72, 0.6);
    // At sea the gap is open water between two islands, cut through the shallows.
    if (d == "sea")
        fill = rgb255(36, 104, 170), rim = rgb255(80, 176, 210), shine = rgb255(220, 240, 255, 0.3);
    if (d == "toxic")
        fill = rgb255(112, 212, 56), rim = rgb255(50, 90, 30), halo = rgb255(150, 255, 80, 0.35);
    if (d == "tech") fill = rgb255(8, 10, 22), rim = rgb255(80, 220, 255), shine = rgb255(80, 220, 255, 0.4);
    if (d == "space") fill = rgb255(14, 14, 22), rim = rgb255(160, 160, 170), shine = grey(1, 0.6);
    if (d == "industrial" || d == "doom")
        fill = rgb255(255, 130, 30), rim = rgb255(90, 30, 10), shine = rgb255(255, 230, 130, 0.8),
        halo = rgb255(255, 110, 20, 0.4);
    if (d == "alien")
        fill = rgb255(60, 200, 170), rim = rgb255(30, 90, 90), halo = rgb255(120, 255, 220, 0.3);
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    // Nodes this close give no usable direction. The return comes before the save, so the context
    // stays balanced.
    if (len < 1) return;
    const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
    const double across = std::max(len * 0.32, 30.0);
    // Half the channel's length: at least 170 (230 at sea) or 0.45 of the gap, but capped by
    // reach, which counts as 60 when smaller. A gap of 200 with reach 120 gives 170, cut to 120,
    // while across is 64.
    const double along = std::min(std::max(d == "sea" ? 230.0 : 170.0, len * 0.45), std::max(reach, 60.0));
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_rotate(cr, std::atan2(dy, dx));
    if (halo.a > 0) {
        cairo_save(cr);
        // Squeezes the round glow to the channel's proportions; the inner save keeps the channel
        // itself unsqueezed.
        cairo_scale(cr, across / along, 1);
        glow(cr, 0, 0, along * 1.4, halo);
        cairo_restore(cr);
    }
    // A channel across the bridge's line with wavy banks.
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const double t = -along + 2 * along * i / 40.0;
        // The sixth power keeps the banks nearly parallel and closes them only near the ends:
        // halfway out the width is still 98 percent, and at t = along it is 0. The sine adds
        // ripples of up to 6.
        cairo_line_to(cr, -across * (1 - std::pow(t / along, 6)) + 6 * std::sin(t / 23), t);
    }
    for (int i = 40; i >= 0; --i) {
        const double t = -along + 2 * along * i / 40.0;
        cairo_line_to(cr, across * (1 - std::pow(t / along, 6)) + 6 * std::sin(t / 19 + 1), t);
    }
    cairo_close_path(cr);
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    strokeOnly(cr, rim, 6);
    for (int k = -2; k <= 2; ++k)
        line(cr, -across * 0.4, k * along / 3, across * 0.1, k * along / 3 + 8, shine, 3);
    cairo_restore(cr);
}

void paintRoads(cairo_t* cr, const MapDoc& m, const Biome& b)
{
    const Paving p = pavingOf(b);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Widest first, each covering the middle of the last: a body of 30 gets an edge of 38, a
    // shadow of 46 and a glow of 60. A layer goes over all roads before the next begins, so
    // crossings merge instead of showing edges.
    strokeRoads(cr, m, p.underGlow, p.width + 30);
    strokeRoads(cr, m, grey(0, 0.22), p.width + 16);
    strokeRoads(cr, m, p.edge, p.width + 8);
    strokeRoads(cr, m, p.body, p.width);
    // Round caps would lengthen each dash by half the mark's width at both ends; at sea, 15 at
    // each end would close the gaps of 10.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    strokeRoads(cr, m, p.mark, p.markWidth, p.dash);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const MapNode& n : m.nodes) {
        // Bare nodes get no pad, so the road runs on through them.
        if (n.bare) continue;
        if (n.utype == "hive") {
            ellipse(cr, n.x, n.y, 64, 31, p.edge, 0);
            ellipse(cr, n.x, n.y, 56, 26, p.body, 0);
            pathEllipse(cr, n.x, n.y, 44, 19);
            strokeOnly(cr, withAlpha(shade(p.body, 1.3), 0.8), 3);
        } else if (n.utype == "magnet") {
            ellipse(cr, n.x, n.y, 30, 15, p.edge, 3);
        } else {
            ellipse(cr, n.x, n.y, 24, 13, p.body, 0);
        }
    }
}

} // namespace artgen
