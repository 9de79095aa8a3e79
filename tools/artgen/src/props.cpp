/*
 * Draws the separate small pictures used with the maps, such as cannon parts, trains, clouds,
 * signs and octopus pieces, and writes each to its own file. The work goes through one helper that
 * prepares a canvas, runs a drawing function with the origin in the middle and saves the result.
 * Objects made of several pieces keep their shared colours, sizes and positions equal between
 * calls, so a change to one piece usually has to be repeated in its partners.
 */
#include "Families.h"
#include "Palette.h"
#include "Place.h"
#include "Scenery.h"

#include <cmath>
#include <functional>
#include <string>

namespace artgen {

namespace {

// The drawing function receives half the width and half the height, so its visible range is -hw to
// hw and -hh to hh. It runs at once, before the picture is saved.
void prop(Output& out, const std::string& name, int w, int h,
          const std::function<void(cairo_t*, double, double)>& draw)
{
    Canvas c(w, h);
    centre(c);
    draw(c.cr(), w / 2.0, h / 2.0);
    out.png("maps/" + name + ".png", c);
}

const Rgb kSteel{0.55, 0.58, 0.62, 1}, kSteelDark{0.35, 0.37, 0.4, 1};

// The variant shifts which position each puff size gets: with variant 1 the first puff takes the
// second position, -0.2, but keeps its own size of 0.35. That makes different clouds from the same
// two tables.
void cloud(cairo_t* cr, double hw, double hh, int variant)
{
    const double xs[] = {-0.55, -0.2, 0.15, 0.5, -0.35, 0.25};
    const double rs[] = {0.35, 0.5, 0.45, 0.32, 0.3, 0.3};
    // All the grey rims, 3 units larger, are painted before any white puff. Drawing rim and puff
    // together would leave grey lines across the puffs already there.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 6; ++i) {
            const double x = xs[(i + variant) % 6] * hw, r = rs[i] * hh * 1.5;
            // Larger puffs rise higher from a common base. For hh 50, the 0.5 puff has radius 37.5
            // and its centre at 17.5 - 22.5 = -5; the last two are lifted a further quarter of hh.
            const double y = hh * 0.35 - r * 0.6 - (i >= 4 ? hh * 0.25 : 0);
            pathCircle(cr, x, y, r + (pass ? 0 : 3));
            fillOnly(cr, pass ? grey(1, 0.92) : grey(0.7, 0.6));
        }
    pathEllipse(cr, 0, hh * 0.35, hw * 0.85, hh * 0.18);
    fillOnly(cr, grey(0.88, 0.9));
}

// The nose points to the right. A jet gets an engine under the body, otherwise a hub and a
// half-transparent ellipse suggest a spinning propeller.
void plane(cairo_t* cr, Rgb body, bool jet)
{
    polygon(cr, {{-80, -4}, {60, -10}, {90, 0}, {60, 10}, {-80, 8}}, body);
    polygon(cr, {{-70, -4}, {-90, -34}, {-74, -34}, {-50, -6}}, shade(body, 0.8));
    polygon(cr, {{-10, 2}, {-40, 34}, {-20, 34}, {20, 4}}, shade(body, 0.85));
    roundRect(cr, 50, -8, 20, 7, 3, {0.6, 0.85, 1, 1}, 2);
    if (jet)
        roundRect(cr, -30, 6, 30, 10, 4, kSteelDark, 2);
    else {
        roundRect(cr, 88, -2, 6, 4, 1, kSteelDark, 1.5);
        ellipse(cr, 94, 0, 3, 22, grey(0.3, 0.5), 1);
    }
}

// Draws only the strokes, with no outline, so callers can layer several widths and colours of the
// same word.
void hotelLetters(cairo_t* cr, Rgb c, double w)
{
    // H O T E L in strokes, each letter 30 wide.
    auto stroke = [&](std::initializer_list<Pt> pts) {
        pathPolyline(cr, pts);
        strokeOnly(cr, c, w);
    };
    // The word runs from x -85 to 71. The top and bottom at 18 units match the half height of the
    // ellipse used for the O, so all letters are equally tall.
    const double x0 = -85, t = -18, b = 18;
    stroke({{x0, t}, {x0, b}});
    stroke({{x0 + 22, t}, {x0 + 22, b}});
    stroke({{x0, 0}, {x0 + 22, 0}});
    pathEllipse(cr, x0 + 48, 0, 12, 18);
    strokeOnly(cr, c, w);
    stroke({{x0 + 70, t}, {x0 + 94, t}});
    stroke({{x0 + 82, t}, {x0 + 82, b}});
    stroke({{x0 + 124, t}, {x0 + 104, t}, {x0 + 104, b}, {x0 + 124, b}});
    stroke({{x0 + 104, 0}, {x0 + 118, 0}});
    stroke({{x0 + 136, t}, {x0 + 136, b}, {x0 + 156, b}});
}

} // namespace

// The name given to each call becomes the file name, so two calls with the same name would write
// to the same path.
void drawProps(Output& out)
{
    prop(out, "tutorial", 340, 160, [](cairo_t* cr, double hw, double hh) {
        // The inset of 2 units leaves room for half of the 4 unit outline, which would otherwise
        // be cut at the canvas edge.
        roundRect(cr, -hw + 2, -hh + 2, hw * 2 - 4, hh * 2 - 4, 14, rgb255(70, 120, 80), 4);
        // The remainder of i / 3 spreads the patches over three rows, at y -40, 0 and 40.
        for (int i = 0; i < 12; ++i)
            groundPatch(cr, -150 + i * 27, (i % 3 - 1) * 40, 22, withAlpha(rgb255(90, 140, 90), 0.7));
        // The same curve is stroked twice, dark at 22 and light at 16, which leaves a border 3
        // units wide along both sides of the path.
        cairo_move_to(cr, -120, 20);
        cairo_curve_to(cr, -40, -30, 40, 60, 120, 10);
        strokeOnly(cr, rgb255(60, 50, 40), 22);
        cairo_move_to(cr, -120, 20);
        cairo_curve_to(cr, -40, -30, 40, 60, 120, 10);
        strokeOnly(cr, rgb255(190, 165, 120), 16);
        // The heights 20 and 10 repeat the end points of the curve above, so the discs sit on its
        // ends.
        for (double x : {-120.0, 120.0}) ellipse(cr, x, x < 0 ? 20 : 10, 26, 10, grey(0.45), 3);
    });
    // Base, top and barrel are separate pictures, so they can be placed and turned independently.
    prop(out, "cannon1_base", 120, 80, [](cairo_t* cr, double, double) {
        polygon(cr, {{-56, 36}, {56, 36}, {40, -20}, {-40, -20}}, kSteelDark, 3);
        roundRect(cr, -44, -30, 88, 20, 6, kSteel, 3);
        for (int x : {-40, -14, 12, 38}) circle(cr, x, 24, 4, grey(0.25), 2);
    });
    prop(out, "cannon1_top", 120, 110, [](cairo_t* cr, double, double) {
        circle(cr, 0, 0, 48, kSteel, 4);
        circle(cr, 0, 0, 34, kSteelDark, 3);
        roundRect(cr, -18, -18, 36, 36, 8, kSteel, 3);
        circle(cr, -6, -6, 5, grey(0.85), 0);
    });
    // The barrel lies along the x axis with its thicker ring at the right end.
    prop(out, "cannon1_barrel", 110, 30, [](cairo_t* cr, double, double) {
        roundRect(cr, -52, -10, 96, 20, 6, kSteelDark, 3);
        roundRect(cr, 36, -13, 16, 26, 4, kSteel, 3);
        roundRect(cr, -40, -6, 70, 4, 2, grey(0.7), 0);
    });
    prop(out, "spine", 140, 140, [](cairo_t* cr, double, double) {
        star(cr, 0, 0, 66, 26, 9, 0);
        fillInk(cr, rgb255(170, 90, 200), 4);
        circle(cr, 0, 0, 24, rgb255(110, 50, 140), 3);
        circle(cr, 0, 0, 9, rgb255(120, 255, 220), 2);
    });
    prop(out, "fan", 140, 140, [](cairo_t* cr, double, double) {
        circle(cr, 0, 0, 66, withAlpha(kSteelDark, 0.9), 4);
        for (int i = 0; i < 4; ++i) {
            // Saving and restoring makes each quarter turn count from the unrotated position
            // instead of adding to the last one.
            cairo_save(cr);
            cairo_rotate(cr, i * M_PI / 2);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 20, -20, 56, -14, 58, 6);
            cairo_curve_to(cr, 40, 14, 14, 12, 0, 0);
            fillInk(cr, kSteel, 3);
            cairo_restore(cr);
        }
        // Comes last to cover the point where the blades meet.
        circle(cr, 0, 0, 12, grey(0.3), 3);
    });
    prop(out, "train1", 230, 100, [](cairo_t* cr, double, double) {
        roundRect(cr, -108, -36, 170, 56, 8, rgb255(200, 60, 50), 4);
        roundRect(cr, 40, -70, 66, 90, 8, rgb255(170, 45, 40), 4);
        roundRect(cr, 52, -60, 42, 26, 4, {0.7, 0.9, 1, 1}, 3);
        roundRect(cr, -96, -62, 18, 28, 3, grey(0.3), 3);
        roundRect(cr, -108, 4, 214, 10, 3, grey(0.3), 3);
        for (int x : {-80, -40, 10, 60, 90}) {
            circle(cr, x, 30, 15, grey(0.3), 4);
            circle(cr, x, 30, 5, grey(0.7), 0);
        }
    });
    prop(out, "train2", 190, 90, [](cairo_t* cr, double, double) {
        roundRect(cr, -90, -40, 180, 56, 6, rgb255(90, 110, 140), 4);
        for (int i = 0; i < 4; ++i) roundRect(cr, -78 + i * 42, -30, 30, 22, 3, {0.85, 0.9, 0.7, 1}, 3);
        roundRect(cr, -94, 10, 188, 9, 3, grey(0.3), 3);
        for (int x : {-60, -30, 30, 60}) {
            circle(cr, x, 26, 14, grey(0.3), 4);
            circle(cr, x, 26, 5, grey(0.7), 0);
        }
    });
    prop(out, "plane1", 200, 80, [](cairo_t* cr, double, double) { plane(cr, rgb255(230, 230, 235), true); });
    prop(out, "plane2", 200, 80, [](cairo_t* cr, double, double) { plane(cr, rgb255(220, 170, 60), false); });
    // Both size and variant follow i, giving canvases of 260 by 120, 300 by 130 and 340 by 140.
    // The drawing is told 10 units less on each half, which leaves a margin for the rims.
    for (int i = 1; i <= 3; ++i)
        prop(out, "cloud" + std::to_string(i), 220 + i * 40, 110 + i * 10,
             [i](cairo_t* cr, double hw, double hh) { cloud(cr, hw - 10, hh - 10, i); });
    // A radius of 31 on a half size of 32 keeps the glow just inside the canvas.
    prop(out, "particle_industrial", 64, 64,
         [](cairo_t* cr, double, double) { glow(cr, 0, 0, 31, grey(0.95, 0.85)); });
    prop(out, "particle_green", 24, 24, [](cairo_t* cr, double, double) {
        glow(cr, 0, 0, 11, {0.4, 1, 0.4, 1});
    });
    prop(out, "rain2", 6, 28, [](cairo_t* cr, double, double) {
        line(cr, 0, -11, 0, 11, {0.8, 0.9, 1, 0.7}, 2.5);
    });
    prop(out, "map21_metal", 420, 220, [](cairo_t* cr, double, double) {
        pathEllipse(cr, 0, 0, 200, 100);
        // The inner circle sits up and to the left, which moves the brightest spot off the centre.
        // The outer radius equals the ellipse's half width, so the colour fades to nothing at the
        // left and right ends.
        cairo_pattern_t* p = cairo_pattern_create_radial(-30, -20, 10, 0, 0, 200);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.55, 0.1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.1, 0.05, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    // Shared by the body, tentacle and eyelid so that the pieces match when put together.
    const Rgb octo{0.85, 0.35, 0.5, 1};
    prop(out, "octopus_scin", 70, 220, [octo](cairo_t* cr, double, double) {
        cairo_move_to(cr, -26, -104);
        cairo_curve_to(cr, -30, -20, 10, 40, 4, 106);
        cairo_curve_to(cr, 30, 40, 30, -40, 26, -104);
        cairo_close_path(cr);
        fillInk(cr, octo, 4);
        // The spots shrink from radius 7 to 3 and drift from x 6 to 1 as they go down, following
        // the narrowing tentacle.
        for (int i = 0; i < 6; ++i) circle(cr, 6 - i * 1.0, -80 + i * 30, 7 - i * 0.8, shade(octo, 1.4), 2);
    });
    prop(out, "octopus_body", 320, 280, [octo](cairo_t* cr, double, double) {
        cairo_move_to(cr, -140, 110);
        cairo_curve_to(cr, -170, -60, -90, -130, 0, -130);
        cairo_curve_to(cr, 90, -130, 170, -60, 140, 110);
        cairo_close_path(cr);
        fillInk(cr, octo, 5);
        pathEllipse(cr, -40, -80, 60, 26);
        fillOnly(cr, withAlpha(shade(octo, 1.4), 0.7));
        for (int i = 0; i < 7; ++i) circle(cr, -90 + i * 30, 40 + (i % 2) * 20, 8, shade(octo, 0.75), 0);
    });
    prop(out, "octopus_eye1", 70, 70, [](cairo_t* cr, double, double) {
        circle(cr, 0, 0, 32, {1, 0.97, 0.85, 1}, 4);
    });
    prop(out, "octopus_eye2", 28, 28, [](cairo_t* cr, double, double) {
        ellipse(cr, 0, 0, 8, 12, kInk, 0);
        circle(cr, -2, -4, 3, kWhite, 0);
    });
    // The upper half of a disc, 1 unit larger in radius than the eyeball in octopus_eye1 and on
    // the same canvas size, so it covers the top half of the eye as a lid.
    prop(out, "octopus_eye3", 70, 70, [octo](cairo_t* cr, double, double) {
        cairo_arc(cr, 0, 0, 33, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillInk(cr, shade(octo, 0.85), 4);
    });
    prop(out, "map36_ship", 420, 200, [](cairo_t* cr, double, double) {
        polygon(cr, {{-190, 10}, {-120, -50}, {120, -50}, {200, 0}, {120, 50}, {-120, 50}}, kSteel, 5);
        polygon(cr, {{-120, -50}, {-60, -90}, {40, -90}, {80, -50}}, kSteelDark, 4);
        roundRect(cr, -40, -82, 70, 22, 8, {0.6, 0.85, 1, 1}, 3);
        for (int i = 0; i < 5; ++i) circle(cr, -100 + i * 50, 10, 9, {1, 0.85, 0.4, 1}, 3);
        for (int y : {-28, 28}) {
            roundRect(cr, -210, y - 12, 40, 24, 6, kSteelDark, 4);
            polygon(cr, {{-210, y - 8}, {-250, y}, {-210, y + 8}}, fire(), 0);
        }
    });
    prop(out, "map17_sign", 240, 110, [](cairo_t* cr, double, double) {
        roundRect(cr, -112, -44, 224, 88, 12, rgb255(60, 30, 70), 5);
        // Twelve bulbs 18.2 apart run from -100 to about 100, in one row above and one below the
        // letters.
        for (int i = 0; i < 12; ++i) {
            circle(cr, -100 + i * 18.2, -36, 3.5, {1, 0.85, 0.4, 1}, 1.5);
            circle(cr, -100 + i * 18.2, 36, 3.5, {1, 0.85, 0.4, 1}, 1.5);
        }
        // The wide dark strokes come first and show as an edge of 2.5 units around the pink ones.
        hotelLetters(cr, kInk, 11);
        hotelLetters(cr, {1, 0.45, 0.75, 1}, 6);
    });
    // Uses the same canvas size and letter positions as map17_sign, so the lit letters line up
    // when one picture is laid over the other.
    prop(out, "map17_sign_light", 240, 110, [](cairo_t* cr, double, double) {
        glow(cr, 0, 0, 110, {1, 0.5, 0.8, 0.7});
        hotelLetters(cr, {1, 0.85, 0.95, 0.9}, 4);
    });
    // This and the next two pictures share one canvas size and a spacing of 46 between the five
    // panels; changing it in one would put the others out of line.
    prop(out, "map19_sign", 100, 280, [](cairo_t* cr, double, double) {
        roundRect(cr, -46, -136, 92, 272, 10, rgb255(40, 60, 110), 5);
        for (int i = 0; i < 5; ++i) roundRect(cr, -30, -110 + i * 46, 60, 30, 6, rgb255(80, 200, 255), 3);
        circle(cr, 0, -128, 5, grey(0.7), 2);
    });
    prop(out, "map19_sign1", 100, 280, [](cairo_t* cr, double, double) {
        // A panel starts at -110 and is 30 high, so -95 is the middle of the first one.
        for (int i = 0; i < 5; ++i) glow(cr, 0, -95 + i * 46, 40, {0.6, 0.95, 1, 0.8});
    });
    prop(out, "map19_sign5", 100, 280, [](cairo_t* cr, double, double) {
        // The fill is fully transparent, leaving just the frame's outline around the panels.
        roundRect(cr, -46, -136, 92, 272, 10, {0, 0, 0, 0}, 5);
        for (int i = 0; i < 5; ++i) roundRect(cr, -30, -110 + i * 46, 60, 30, 6, {1, 0.45, 0.3, 0.9}, 3);
    });
    // An open link seen from the front: the 3 unit steel line over a 6 unit dark one keeps a rim
    // of 1.5 on either side. chainPart2 is the link seen edge on, with the same length of 30.
    prop(out, "chainPart1", 34, 16, [](cairo_t* cr, double, double) {
        pathRoundRect(cr, -15, -6, 30, 12, 6);
        strokeOnly(cr, kInk, 6);
        pathRoundRect(cr, -15, -6, 30, 12, 6);
        strokeOnly(cr, kSteel, 3);
    });
    prop(out, "chainPart2", 34, 10,
         [](cairo_t* cr, double, double) { roundRect(cr, -15, -3, 30, 6, 3, kSteel, 2.5); });
}

} // namespace artgen
