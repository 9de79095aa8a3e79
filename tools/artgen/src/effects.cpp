/*
 * Draws the animated effect sprites and packs them into three sheets, one per stuff function. Each
 * of these creates a Sheet, fills it with named sequences and writes it last, once the frames are
 * in. sequence() calls a drawing function once per frame on a fresh canvas, and the drawing
 * functions use coordinates around the sprite position with y pointing down. Looping animations
 * pass i / n as their phase, so the last frame does not repeat the first; those that run to an end
 * use ratio(), which reaches 1.
 */
#include "Families.h"
#include "Palette.h"
#include "Place.h"
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace artgen {

namespace {

using FrameFn = std::function<void(cairo_t*, int i, int n)>;

// Adds a sequence of n frames of the given size, each drawn centred on the sprite position.
void sequence(Sheet& sheet, const std::string& name, int n, int w, int h, const FrameFn& draw)
{
    for (int i = 0; i < n; ++i) {
        Canvas& c = sheet.add(name, w, h);
        // Has to come before the draw call, since the drawing functions count on the origin being
        // at the sprite position.
        centre(c);
        draw(c.cr(), i, n);
    }
}

// Progress from 0 on the first frame to exactly 1 on the last: frame 7 of 8 gives 7 / 7. A single
// frame counts as finished.
double ratio(int i, int n)
{
    return n > 1 ? static_cast<double>(i) / (n - 1) : 1;
}

const Rgb kBracket{1.0, 0.93, 0.55, 1};
const Rgb kRed{1.0, 0.25, 0.2, 1};
const Rgb kBlue{0.35, 0.75, 1.0, 1};
const Rgb kIce{0.78, 0.93, 1.0, 1};

// The right-hand selection bracket; the game mirrors it for the left.
void bracket(cairo_t* cr, double k, double slide)
{
    if (k <= 0.01) return;
    cairo_save(cr);
    cairo_translate(cr, slide, 0);
    const double h = 40 + 36 * k;
    // Ink goes first and the colour over it at half the width, leaving an outline of 2 px.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, -6, -h);
        cairo_line_to(cr, 6, -h);
        cairo_line_to(cr, 6, h);
        cairo_line_to(cr, -6, h);
        strokeOnly(cr, pass ? withAlpha(kBracket, k) : withAlpha(kInk, k), pass ? 4 : 8);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The target markers lie below the hives, centred 60 units above a hive's foot: a ring of this
// radius stays outside the largest hive body there, so it shows around the hive.
constexpr double kTargetRing = 84;

void reticle(cairo_t* cr, double r, double rot, double a, Rgb c)
{
    if (a <= 0.01) return;
    for (int pass = 0; pass < 2; ++pass) {
        pathCircle(cr, 0, 0, r);
        strokeOnly(cr, pass ? withAlpha(c, a) : withAlpha(kInk, a), pass ? 4 : 7);
        // Four ticks a quarter turn apart, reaching from 7 inside the ring to 9 outside it.
        for (int q = 0; q < 4; ++q) {
            const double ang = rot + q * M_PI / 2;
            cairo_move_to(cr, std::cos(ang) * (r - 7), std::sin(ang) * (r - 7));
            cairo_line_to(cr, std::cos(ang) * (r + 9), std::sin(ang) * (r + 9));
            strokeOnly(cr, pass ? withAlpha(c, a) : withAlpha(kInk, a), pass ? 3 : 6);
        }
    }
    circle(cr, 0, 0, 3, withAlpha(c, a), 1.5);
}

// As t goes from 0 to 1 the core shrinks to a fifth, the ring grows from 0.3 to 1.2 times size,
// and everything fades out with a.
void blast(cairo_t* cr, double t, double size, Rgb c, int variant, bool electric)
{
    const double a = 1 - t;
    glow(cr, 0, 0, size * (0.5 + t), withAlpha(c, a));
    circle(cr, 0, 0, size * 0.45 * (1 - t * 0.8), withAlpha(fireCore(), a), 0);
    pathCircle(cr, 0, 0, size * (0.3 + 0.9 * t));
    strokeOnly(cr, withAlpha(c, a), 3 * a + 0.5);
    // Variants 1 to 3 get 7, 9 and 11 rays. The variant is also added to the angle, so the rays
    // point in different directions.
    const int rays = 5 + variant * 2;
    for (int i = 0; i < rays; ++i) {
        const double ang = i * 2 * M_PI / rays + variant;
        const double r0 = size * (0.2 + 0.6 * t), r1 = size * (0.5 + 0.9 * t);
        if (electric) {
            cairo_move_to(cr, std::cos(ang) * r0, std::sin(ang) * r0);
            const double mid = (r0 + r1) / 2;
            // Bending the middle point by 0.25 radians turns the straight ray into a zigzag.
            cairo_line_to(cr, std::cos(ang + 0.25) * mid, std::sin(ang + 0.25) * mid);
            cairo_line_to(cr, std::cos(ang) * r1, std::sin(ang) * r1);
            strokeOnly(cr, withAlpha(kWhite, a), 2);
        } else {
            circle(cr, std::cos(ang) * r1, std::sin(ang) * r1, size * 0.1 * a + 0.5, withAlpha(c, a), 0);
        }
    }
}

void iceBlock(cairo_t* cr, double grow, double alpha)
{
    // Ice over a unit or hive; the sprite's centre is 110 above the ground.
    const double h = 130 * grow, w = 56 * (0.4 + 0.6 * grow);
    // The base stays fixed while the block grows upwards. At full size it is 130 high, so its top
    // is at -24.
    const double bottom = 106;
    if (h < 1) return;
    polygon(cr,
            {{-w, bottom},
             {w, bottom},
             {w * 0.8, bottom - h * 0.7},
             {w * 0.3, bottom - h},
             {-w * 0.5, bottom - h * 0.85},
             {-w * 0.9, bottom - h * 0.5}},
            withAlpha(kIce, 0.75 * alpha), 2.5);
    polygon(cr,
            {{-w * 0.6, bottom - 8},
             {-w * 0.2, bottom - 8},
             {-w * 0.15, bottom - h * 0.75},
             {-w * 0.5, bottom - h * 0.6}},
            withAlpha(kWhite, 0.55 * alpha), 0);
    line(cr, w * 0.3, bottom - h * 0.9, w * 0.55, bottom - h * 0.35, withAlpha(kWhite, 0.8 * alpha), 2);
}

void shards(cairo_t* cr, double t)
{
    const double dx[] = {-1, -0.5, 0.2, 0.8, 1.1, -0.8, 0.5, 0};
    const double dy[] = {-0.6, -1.2, -1.4, -1.0, -0.4, -0.2, -0.3, -1.6};
    for (int i = 0; i < 8; ++i) {
        // Shards move outwards evenly while the t² term pulls them down.
        const double x = dx[i] * (28 + 60 * t), y = 40 + dy[i] * (36 + 70 * t) + 140 * t * t;
        cairo_save(cr);
        // Stops the shards at ground level. The fifth one would end at 40 - 42.4 + 140 = 137.6 and
        // is held at 104.
        cairo_translate(cr, x, std::min(y, 104.0));
        cairo_rotate(cr, i + t * 5);
        polygon(cr, {{-8, -6}, {9, -3}, {2, 8}}, withAlpha(kIce, 1 - t), 2);
        cairo_restore(cr);
    }
}

void pumpjack(cairo_t* cr, double phase)
{
    const double a = std::sin(phase * 2 * M_PI) * 0.3;
    // Frame centre is 110 above the ground.
    polygon(cr, {{-60, 100}, {60, 100}, {50, 110}, {-50, 110}}, grey(0.35));
    polygon(cr, {{-8, 100}, {0, 20}, {8, 100}}, grey(0.5));
    polygon(cr, {{-24, 100}, {0, 20}, {-16, 100}}, grey(0.45));
    cairo_save(cr);
    cairo_translate(cr, 0, 20);
    cairo_rotate(cr, a);
    roundRect(cr, -62, -6, 110, 12, 4, {0.95, 0.7, 0.15, 1});
    cairo_move_to(cr, 48, -14);
    cairo_curve_to(cr, 66, -14, 66, 14, 48, 14);
    cairo_close_path(cr);
    fillInk(cr, {0.95, 0.7, 0.15, 1});
    cairo_restore(cr);
    const double hx = -62 * std::cos(a) + 20, hy = 20 - 62 * std::sin(a);
    (void)hx;
    // The rod's upper end follows the beam: the point (-62, 0) turned by a around the pivot (0,
    // 20). At a = 0.3 that is about (-59.2, 1.7). The lower end stays over the well.
    line(cr, -62 * std::cos(a), hy, -62, 96, kInk, 2.5);
    roundRect(cr, -70, 92, 16, 10, 2, grey(0.3));
    circle(cr, 0, 20, 6, grey(0.7), 2);
    // The counterweight crank.
    circle(cr, 32, 78, 12, grey(0.4));
    // Takes the same phase as the beam, so both complete one turn per loop.
    line(cr, 32, 78, 32 + 10 * std::cos(phase * 2 * M_PI), 78 + 10 * std::sin(phase * 2 * M_PI), kInk, 4);
}

void helicopter(cairo_t* cr, double phase)
{
    // Drawn three times larger than shown (the prop group is scaled to a third).
    const Rgb body{0.35, 0.45, 0.35, 1};
    roundRect(cr, -40, 0, 150, 14, 7, body);
    polygon(cr, {{100, -10}, {130, -30}, {130, 10}, {100, 12}}, body);
    ellipse(cr, -60, 10, 70, 40, body, 3);
    ellipse(cr, -88, 0, 30, 22, {0.7, 0.85, 0.95, 1}, 3);
    roundRect(cr, -110, 56, 120, 8, 4, grey(0.3), 3);
    line(cr, -90, 48, -90, 58, kInk, 4);
    line(cr, -30, 48, -30, 58, kInk, 4);
    roundRect(cr, -70, -40, 20, 12, 4, grey(0.3), 3);
    // Half a turn per loop is enough, because a blade seen from the side looks the same after 180
    // degrees.
    const double a = phase * M_PI;
    for (int b = 0; b < 2; ++b) {
        // The blades are a quarter turn apart, so one is at full length while the other points at
        // the viewer. The extra 1 in the width below keeps that one from vanishing.
        const double len = 150 * std::fabs(std::cos(a + b * M_PI / 2));
        roundRect(cr, -60 - len, -44, len * 2 + 1, 6, 3, grey(0.2, 0.85), 2);
    }
    pathEllipse(cr, -60, -41, 150, 8);
    fillOnly(cr, grey(0.6, 0.25));
    circle(cr, 128, -10, 18 * (0.6 + 0.4 * std::fabs(std::sin(a * 2))), grey(0.3, 0.5), 0);
}

void gate(cairo_t* cr, double open)
{
    // Road gate on a point; the sprite stands 42 above it.
    roundRect(cr, -40, -30, 10, 70, 3, grey(0.4));
    roundRect(cr, 30, -30, 10, 70, 3, grey(0.4));
    // Each panel narrows towards its own post: closed, both are 30 wide and meet at x = 0; fully
    // open, they are gone.
    const double w = 30 * (1 - open);
    if (w > 1) {
        for (int side = -1; side <= 1; side += 2) {
            const double x0 = side < 0 ? -30 : 30 - w;
            roundRect(cr, x0, -20, w, 54, 2, {0.85, 0.6, 0.15, 1});
            for (int s = 0; s < 3; ++s) {
                const double y = -14 + s * 18;
                // The stripes are inset by 3 on both sides, so a panel of 8 or less has hardly any
                // room for them.
                if (w > 8) line(cr, x0 + 3, y, x0 + w - 3, y + 10, kInk, 3);
            }
        }
    }
    // The lamps swap at the halfway point: red dims and green lights up.
    circle(cr, -35, -32, 4, {1, 0.3, 0.2, open > 0.5 ? 0.4 : 1}, 1.5);
    circle(cr, 35, -32, 4, {0.3, 1, 0.4, open > 0.5 ? 1 : 0.4}, 1.5);
}

void stuff1(Output& out)
{
    Sheet sheet("stuff1", "sprites1", 160, 240);
    sequence(sheet, "oilpump", 24, 160, 240, [](cairo_t* cr, int i, int n) { pumpjack(cr, double(i) / n); });
    sequence(sheet, "hely1", 6, 300, 140, [](cairo_t* cr, int i, int n) { helicopter(cr, double(i) / n); });
    sheet.write(out);
}

void stuff2(Output& out)
{
    Sheet sheet("stuff2", "sprites1", 64, 180);
    // Frame 1 stays empty: an unselected hive shows it paused.
    sequence(sheet, "select_half", 8, 40, 180, [](cairo_t* cr, int i, int n) {
        if (i == 0) return;
        // Frame 0 is the empty one, so progress runs over the other seven: frame 1 has k = 0.7 and
        // a slide of 2.4, frame 7 has k = 1 and no slide.
        const double k = 0.7 + 0.3 * ratio(i - 1, n - 1);
        bracket(cr, k, 8 * (1 - k));
    });
    sequence(sheet, "select_off", 6, 40, 180, [](cairo_t* cr, int i, int n) {
        // Starts at k = 1, where select_half ends, so the bracket leaves without a jump.
        const double k = 1 - ratio(i, n);
        bracket(cr, k, 8 * (1 - k));
    });
    sequence(sheet, "attack_over", 12, 210, 210, [](cairo_t* cr, int i, int n) {
        const double t = double(i) / n;
        // The ring turns by a quarter over the loop. With four equal ticks that looks like the
        // starting position, so the loop has no visible seam.
        reticle(cr, kTargetRing + 4 * std::sin(t * 2 * M_PI), t * M_PI / 2, 1, kRed);
    });
    sequence(sheet, "attack_off", 8, 210, 210, [](cairo_t* cr, int i, int n) {
        const double t = ratio(i, n);
        reticle(cr, kTargetRing * (1 - 0.3 * t), t, 1 - t, kRed);
    });
    sequence(sheet, "attack_sending", 8, 260, 260, [](cairo_t* cr, int i, int n) {
        const double t = ratio(i, n);
        // At its widest the ring is 114 and the ticks reach 123, which still fits the half frame
        // of 130.
        reticle(cr, kTargetRing + 30 * t, -t, 1 - t, kBracket);
        pathCircle(cr, 0, 0, kTargetRing + 12 * t);
        strokeOnly(cr, withAlpha(kBracket, 0.5 * (1 - t)), 10 * (1 - t) + 1);
    });
    // Higher variants are larger and last longer: sizes 31, 38 and 45 over 11, 12 and 13 frames.
    for (int v = 1; v <= 3; ++v) {
        sequence(sheet, "blast_red_" + std::to_string(v), 10 + v, 110, 110,
                 [v](cairo_t* cr, int i, int n) { blast(cr, ratio(i, n), 24 + v * 7, kRed, v, false); });
    }
    for (int v = 1; v <= 3; ++v) {
        sequence(sheet, "blast_blue_" + std::to_string(v), 10 + v, 110, 110,
                 [v](cairo_t* cr, int i, int n) { blast(cr, ratio(i, n), 24 + v * 7, kBlue, v, true); });
    }
    sequence(sheet, "upgrade", 16, 48, 64, [](cairo_t* cr, int i, int n) {
        const double t = double(i) / n, bob = std::sin(t * 2 * M_PI) * 4;
        glow(cr, 0, bob, 22, withAlpha({0.5, 1, 0.5, 1}, 0.35 + 0.25 * std::sin(t * 2 * M_PI)));
        for (int c = 0; c < 2; ++c) {
            const double y = bob + c * 12 - 6;
            polygon(cr, {{-14, y + 8}, {0, y - 6}, {14, y + 8}, {14, y + 14}, {0, y}, {-14, y + 14}},
                    {0.55, 1.0, 0.45, 1}, 2.5);
        }
    });
    sequence(sheet, "door1", 8, 96, 96, [](cairo_t* cr, int i, int n) { gate(cr, ratio(i, n)); });
    // The same gate run backwards, so door2 starts in the open state that door1 ends in.
    sequence(sheet, "door2", 8, 96, 96, [](cairo_t* cr, int i, int n) { gate(cr, 1 - ratio(i, n)); });
    // A bridge dot pops up, overshoots and settles; the last frame stays.
    sequence(sheet, "progress_cell", 6, 20, 20, [](cairo_t* cr, int i, int n) {
        // The sine term makes the overshoot and is zero at the end: the radius is about 4.2 at t =
        // 0.6 and settles at 3.6.
        const double t = ratio(i, n), r = 3.6 * (1 - (1 - t) * (1 - t)) + 1.2 * std::sin(t * M_PI);
        glow(cr, 0, 0, r * 2.2, {1, 0.9, 0.5, 0.6 * (1 - t)});
        // The radius is 0 on the first frame; the minimum keeps a small dot visible.
        circle(cr, 0, 0, std::max(r, 0.8), {1, 0.9, 0.5, 1}, 1.5);
    });
    sequence(sheet, "sign_hotel_blick", 12, 220, 90, [](cairo_t* cr, int i, int n) {
        // A glint crosses from left to right, brightest in the middle and fully transparent at
        // both ends.
        const double t = ratio(i, n), x = -90 + 180 * t, a = std::sin(t * M_PI);
        glow(cr, x, 0, 30, withAlpha(kWhite, 0.8 * a));
        star(cr, x, 0, 16 * a + 1, 3 * a + 0.5, 4, 0);
        fillOnly(cr, withAlpha(kWhite, a));
    });
    sheet.write(out);
}

void stuff3(Output& out)
{
    Sheet sheet("stuff3", "sprites1", 160, 240);
    sequence(sheet, "ice_off", 16, 160, 240, [](cairo_t* cr, int i, int n) {
        const double t = ratio(i, n);
        // With 16 frames, 0 to 3 show the whole block. From frame 4 (t = 0.267) it is replaced by
        // shards, whose progress is stretched back to 0..1.
        if (t < 0.25)
            iceBlock(cr, 1, 1);
        else
            shards(cr, (t - 0.25) / 0.75);
    });
    sequence(sheet, "ice_on", 16, 160, 240, [](cairo_t* cr, int i, int n) {
        const double t = ratio(i, n);
        // The square root makes the ice shoot up early and slow down. The last frame is the full
        // opaque block that ice_off begins with, so one can follow the other without a jump.
        iceBlock(cr, 0.15 + 0.85 * std::sqrt(t), 0.4 + 0.6 * t);
    });
    sheet.write(out, 761);
}

} // namespace

void drawEffects(Output& out)
{
    stuff1(out);
    stuff2(out);
    stuff3(out);
}

} // namespace artgen
