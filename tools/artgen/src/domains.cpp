/*
 * Paints the domain landscapes and a handful of small overlay pictures, and writes each as a PNG
 * through the output. drawDomains sets the file paths and sizes and hands the landscapes to
 * domainCard, which seeds drawLandscape from the path. The landscape is built back to front, so
 * each layer may cover the lower part of the one before. One random generator runs through all its
 * layers: adding, removing or reordering a draw changes everything painted after it.
 */
#include "Families.h"
#include "Palette.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

constexpr int kCardW = 720, kCardH = 360;
constexpr int kBackdropW = 1600, kBackdropH = 1400;

// Each name is both the biome key and the file name of two pictures, a card and a backdrop.
const char* kDomains[] = {"jungle",   "toxic",      "desert", "tech", "sea",
                          "oriental", "industrial", "space",  "doom", "alien"};

// A ridge line across the picture at height y with bumps of the given size; filled downward.
void ridge(cairo_t* cr, int w, int h, double y, double bump, Rgb c, engine::Random& rnd)
{
    // The weights 0.6 and 0.4 add up to 1, so the line stays within bump of y whatever the phases
    // and frequencies.
    const double p1 = rnd.next() * 6, p2 = rnd.next() * 6, f1 = 2 + rnd.next() * 2, f2 = 5 + rnd.next() * 4;
    cairo_move_to(cr, 0, h);
    // Steps of 8 end exactly on the right edge when w is a multiple of 8, as 720 and 1600 are;
    // otherwise the last stretch slants down to the bottom corner.
    for (int x = 0; x <= w; x += 8) {
        const double u = static_cast<double>(x) / w;
        cairo_line_to(cr, x,
                      y - bump * (0.6 * std::sin(u * f1 * M_PI + p1) + 0.4 * std::sin(u * f2 * M_PI + p2)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillInk(cr, c, 3);
}

void sky(cairo_t* cr, int w, int h, const Biome& b, engine::Random& rnd)
{
    // The gradient ends at 0.7 h; below that cairo carries on the last colour, so the paint still
    // covers the whole picture.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, b.sky0.r, b.sky0.g, b.sky0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.sky1.r, b.sky1.g, b.sky1.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // These four skies use up extra draws for their stars, so even with an equal seed their later
    // layers differ from those of the other domains.
    if (b.id == "space" || b.id == "doom" || b.id == "alien" || b.id == "tech") {
        // One draw per call's arguments (compilers order those differently), last value first.
        for (int i = 0; i < 160; ++i) {
            const double a = 0.4 + 0.6 * rnd.next(), r = 0.8 + rnd.next() * 1.8, y = rnd.next() * h * 0.6;
            circle(cr, rnd.next() * w, y, r, grey(1, a), 0);
        }
    }
    // A sun or a planet.
    const double sx = w * (0.65 + 0.2 * rnd.next()), sy = h * (0.15 + 0.1 * rnd.next());
    if (b.id == "space") {
        circle(cr, sx, sy + 40, h * 0.16, rgb255(200, 120, 90), 4);
        pathEllipse(cr, sx, sy + 40, h * 0.28, h * 0.05);
        strokeOnly(cr, rgb255(230, 200, 150), 6);
    } else {
        glow(cr, sx, sy, h * 0.18, withAlpha(kWhite, 0.6));
        circle(cr, sx, sy, h * 0.06, withAlpha(shade(b.sky1, 1.5), 0.95), 0);
    }
}

// The seed comes from the path, so a domain's card and backdrop show different landscapes, and
// renaming a file redraws it.
void domainCard(Output& out, const std::string& rel, const std::string& domain, int w, int h, bool card)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    if (card) {
        pathRoundRect(cr, 6, 6, w - 12, h - 12, 40);
        cairo_clip(cr);
    }
    drawLandscape(cr, w, h, biomeOf(domain), seedOf(rel));
    if (card) {
        cairo_reset_clip(cr);
        pathRoundRect(cr, 6, 6, w - 12, h - 12, 40);
        strokeOnly(cr, kInk, 10);
        pathRoundRect(cr, 14, 14, w - 28, h - 28, 34);
        strokeOnly(cr, withAlpha(kWhite, 0.35), 4);
    }
    out.png(rel, c);
}

// Pointy-topped cells, odd rows shifted by half a cell, fading out from one corner. The fade is
// worked out before mirroring, so the bottom version is the same grid turned to start at the
// bottom right. Alpha is 0.55 in the corner, about 0.13 halfway along both sides (d = 0.71), and
// cells are skipped from d = 0.9 on.
void hexGrid(cairo_t* cr, int w, int h, bool fromTopLeft)
{
    const double r = 22, dx = r * std::sqrt(3.0), dy = r * 1.5;
    for (int row = 0; row * dy < h + r; ++row)
        for (int col = 0; col * dx < w + dx; ++col) {
            const double x = col * dx + (row % 2) * dx / 2, y = row * dy;
            const double cx = fromTopLeft ? x : w - x, cy = fromTopLeft ? y : h - y;
            const double d = std::hypot(x / w, y / h);
            const double a = std::max(0.0, 0.55 - d * 0.6);
            if (a <= 0.01) continue;
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                const double ang = M_PI / 6 + k * M_PI / 3;
                // Drawing at r - 2 on a grid spaced for r leaves a gap between neighbouring cells.
                cairo_line_to(cr, cx + (r - 2) * std::cos(ang), cy + (r - 2) * std::sin(ang));
            }
            cairo_close_path(cr);
            strokeOnly(cr, {0.6, 0.85, 1, a}, 2);
        }
}

} // namespace

void drawLandscape(cairo_t* cr, int w, int h, const Biome& b, std::uint64_t seed)
{
    engine::Random rnd(seed);
    sky(cr, w, h, b, rnd);
    ridge(cr, w, h, h * 0.45, h * 0.08, b.far, rnd);
    ridge(cr, w, h, h * 0.58, h * 0.05, b.mid, rnd);
    for (int i = 0; i < 9; ++i)
        drawSceneryItem(cr, b, w * (0.05 + 0.1 * i + 0.04 * rnd.next()), h * 0.6, h / 500.0, rnd);
    // Drawn after the row of scenery standing at 0.6 h, so this ridge hides whatever reaches below
    // its line.
    ridge(cr, w, h, h * 0.72, h * 0.03, b.near, rnd);
    for (int i = 0; i < 22; ++i) {
        const double r = 20 + rnd.next() * 40, y = h * (0.76 + 0.22 * rnd.next());
        groundPatch(cr, rnd.next() * w, y, r, withAlpha(shade(b.near, 0.9), 0.5));
    }
    std::vector<std::pair<double, double>> spots;
    // The braces fix the order of the two draws, x before y; plain function arguments would leave
    // it to the compiler.
    for (int i = 0; i < 14; ++i) spots.push_back({rnd.next() * w, h * (0.75 + 0.23 * rnd.next())});
    // Sorted by foot height so that nearer objects overlap farther ones; they also grow toward the
    // bottom, from a factor of 1.1 at 0.75 h to about 1.19 at 0.98 h.
    std::sort(spots.begin(), spots.end(), [](const auto& a, const auto& c) { return a.second < c.second; });
    for (const auto& [x, y] : spots) drawSceneryItem(cr, b, x, y, h / 380.0 * (0.8 + 0.4 * y / h), rnd);
}

void drawDomains(Output& out)
{
    // The world map shows the cards at sg/6 (at most): this size keeps neighbours apart at
    // 1280x720 and 1920x1080. The story backdrop stands at H/2 + 100 sg at sg/2, so it must be
    // tall enough to reach the top of every landscape window the scale ladder serves.
    for (const char* d : kDomains) {
        domainCard(out, std::string("image/domains/") + d + ".png", d, kCardW, kCardH, true);
        domainCard(out, std::string("image/domains_big/") + d + ".png", d, kBackdropW, kBackdropH, false);
    }
    domainCard(out, "image/domains/defaut.png", "default", kCardW, kCardH, true);
    {
        Canvas c(1400, 800);
        for (int y = 0; y < 800; y += 6) line(c.cr(), 0, y + 0.5, 1400, y + 0.5, {0.6, 0.8, 1, 0.06}, 1);
        for (int x = 0; x < 1400; x += 140) line(c.cr(), x + 0.5, 0, x + 0.5, 800, {0.6, 0.8, 1, 0.08}, 1);
        out.png("image/domains/microlines.png", c);
    }
    {
        Canvas c(640, 400);
        hexGrid(c.cr(), 640, 400, true);
        out.png("image/domains/hexes_top.png", c);
    }
    {
        Canvas c(640, 400);
        hexGrid(c.cr(), 640, 400, false);
        out.png("image/domains/hexes_bot.png", c);
    }
    for (int i = 1; i <= 3; ++i) {
        Canvas c(200, 200);
        cairo_t* cr = c.cr();
        cairo_translate(cr, 100, 100);
        const double r = 40 + i * 16;
        const int dashes = 4 + i * 2;
        for (int k = 0; k < dashes; ++k) {
            // Each dash fills half its period, so gaps are as long as dashes: ring 1 has 6 dashes
            // of 30 degrees at radius 56, ring 3 has 10 of 18 degrees at radius 88.
            const double a0 = k * 2 * M_PI / dashes, a1 = a0 + M_PI / dashes;
            cairo_arc(cr, 0, 0, r, a0, a1);
            // The ink is 4 px wider than the colour laid over it for every i, which leaves a 2 px
            // rim along both sides.
            strokeOnly(cr, kInk, 9 - i);
            cairo_arc(cr, 0, 0, r, a0, a1);
            strokeOnly(cr, {0.55, 0.9, 1, 0.9}, 5 - i);
        }
        out.png("image/domains/selbot" + std::to_string(i) + ".png", c);
    }
    {
        Canvas c(36, 36);
        glow(c.cr(), 18, 18, 18, {1, 0.9, 0.4, 0.7});
        circle(c.cr(), 18, 18, 8, {1, 0.85, 0.3, 1}, 2.5);
        circle(c.cr(), 16, 16, 3, kWhite, 0);
        out.png("image/domains/point1.png", c);
    }
}

} // namespace artgen
