/*
 * Draws the hives as separate layers: bodies, tops, level marks and the two sequences that show a
 * hive reloading. The drawing functions share one coordinate system, with x = 0 on the hive's
 * axis, the ground near y = 0 and height running into negative y. Single pictures pass through a
 * helper that sets the origin before drawing, while the sequences are added frame by frame to one
 * sheet, which is written last. Layers meant to lie on each other are given the same canvas size
 * and offset, so a change to one has to be made to its partner too.
 */
#include "Families.h"
#include "Palette.h"
#include "Place.h"
#include "Sheet.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Normal hive body: a stepped tower with a production tube whose level shows the reload.
void normalBody(cairo_t* cr, double fill)
{
    // The fill runs from 0 for an empty tube to 1 for a full one. The ground shadow comes first so
    // that the tower stands on top of it.
    pathEllipse(cr, 0, -4, 44, 9);
    fillOnly(cr, grey(0, 0.22));
    polygon(cr, {{-42, -4}, {42, -4}, {32, -84}, {-32, -84}}, team());
    polygon(cr, {{-42, -4}, {-16, -4}, {-13, -84}, {-32, -84}}, teamDark(), 0);
    // The same shape again with a fully transparent fill: it puts the outline back over the shaded
    // strip, which was painted across the left edge.
    polygon(cr, {{-42, -4}, {42, -4}, {32, -84}, {-32, -84}}, {0, 0, 0, 0});
    roundRect(cr, -46, -14, 92, 12, 4, grey(0.35));
    roundRect(cr, -35, -90, 70, 10, 3, grey(0.5));
    // The tube.
    roundRect(cr, -11, -76, 22, 58, 8, grey(0.2));
    // The level's lower end stays at y = -21 and its top rises to -73 when full, 3 pixels short of
    // either end of the tube.
    const double h = 52 * fill;
    // An empty tube gets no level at all, as a sliver under half a pixel would only smear.
    if (h > 0.5) {
        pathRoundRect(cr, -8, -21 - h, 16, h, 5);
        fillOnly(cr, teamLight());
        // The highlight is 4 pixels shorter than the level, and the limit at 0 keeps its height
        // from going negative for a low level.
        pathRoundRect(cr, -5, -19 - h, 4, std::max(0.0, h - 4), 2);
        fillOnly(cr, withAlpha(kWhite, 0.8));
    }
    // The tube's outline is drawn once more, over the level.
    roundRect(cr, -11, -76, 22, 58, 8, {0, 0, 0, 0}, 2.5);
    // The lamps light from the bottom once the fill is above 0.25, 0.5 and 0.75. At exactly 0.25
    // none is lit yet; at 0.375 the first one is.
    for (int i = 0; i < 3; ++i)
        circle(cr, -25 + 3 * i, -30 - i * 16, 3, fill > (i + 1) / 4.0 ? kWhite : grey(0.3), 1.5);
    for (int i = 0; i < 3; ++i)
        circle(cr, 25 - 3 * i, -30 - i * 16, 3, fill > (i + 1) / 4.0 ? kWhite : grey(0.3), 1.5);
}

void normalTop(cairo_t* cr)
{
    pathEllipse(cr, 1, -88, 38, 9);
    fillOnly(cr, grey(0, 0.25));
    cairo_move_to(cr, -33, -88);
    cairo_curve_to(cr, -33, -128, 35, -128, 35, -88);
    cairo_close_path(cr);
    fillInk(cr, team());
    cairo_move_to(cr, -26, -92);
    cairo_curve_to(cr, -24, -116, 0, -121, 8, -119);
    cairo_curve_to(cr, -8, -114, -16, -104, -18, -92);
    cairo_close_path(cr);
    fillOnly(cr, withAlpha(teamLight(), 0.9));
    roundRect(cr, -36, -92, 74, 8, 3, teamDark());
    roundRect(cr, -3, -134, 8, 12, 2, grey(0.45), 2);
    circle(cr, 1, -136, 4, kWhite, 2);
}

// Level marks: white chevrons on the dome, one per level (shown at 40 % opacity).
void levelMarks(cairo_t* cr, int lvl)
{
    // The row is centred on x = 1, the middle of the dome. Four marks take 4 * 9 + 3 * 3 = 45
    // pixels and start at x = -21.5; a single one starts at -3.5.
    const double w = 9, gap = 3;
    const double x0 = 1 - (lvl * w + (lvl - 1) * gap) / 2;
    for (int i = 0; i < lvl; ++i) {
        const double x = x0 + i * (w + gap);
        polygon(cr, {{x, -100}, {x + w / 2, -107}, {x + w, -100}, {x + w, -96}, {x + w / 2, -103}, {x, -96}},
                kWhite, 1.5);
    }
    // The ring round the dome's foot also shows the level: both its size and its line width grow
    // with it.
    pathEllipse(cr, 1, -88, 34 + lvl, 5);
    strokeOnly(cr, kWhite, lvl);
}

void airPad(cairo_t* cr)
{
    ellipse(cr, 0, 4, 64, 24, grey(0.3));
    ellipse(cr, 0, 0, 60, 21, team());
    ellipse(cr, 0, -2, 46, 15, teamLight(), 2);
    pathEllipse(cr, 0, -2, 34, 10);
    strokeOnly(cr, teamDark(), 3);
    // Eight lamps, 45 degrees apart, on an ellipse that lies between the pad's outer edge and its
    // inner plate.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        circle(cr, 54 * std::cos(a), 18 * std::sin(a), 2.5, kWhite, 1.2);
    }
}

void airTower(cairo_t* cr)
{
    polygon(cr, {{-14, -8}, {14, -8}, {7, -128}, {-7, -128}}, grey(0.5));
    // Each brace climbs 20 pixels from left to right and the next starts 22 higher. The ends move
    // in by 0.8 per step because the mast narrows upwards.
    for (int i = 0; i < 5; ++i) line(cr, -11 + i * 0.8, -20 - i * 22, 11 - i * 0.8, -40 - i * 22, kInk, 1.5);
    polygon(cr, {{-6, -110}, {-50, -92}, {-48, -84}, {-6, -96}}, team());
    polygon(cr, {{6, -110}, {50, -92}, {48, -84}, {6, -96}}, team());
    // The cabin reaches down to y = -120 and so covers the mast's upper end at -128.
    roundRect(cr, -20, -146, 40, 26, 8, team());
    roundRect(cr, -14, -141, 28, 10, 4, grey(0.9), 2);
    line(cr, 0, -146, 0, -170, kInk, 2.5);
    circle(cr, 0, -172, 5, kWhite, 2);
}

void heavyBody(cairo_t* cr)
{
    pathEllipse(cr, 0, -3, 54, 9);
    fillOnly(cr, grey(0, 0.22));
    polygon(cr, {{-50, -4}, {50, -4}, {44, -112}, {-44, -112}}, team());
    polygon(cr, {{-50, -4}, {-22, -4}, {-20, -112}, {-44, -112}}, teamDark(), 0);
    polygon(cr, {{-50, -4}, {50, -4}, {44, -112}, {-44, -112}}, {0, 0, 0, 0});
    // Five blocks of 16 at a step of 20 run evenly from x = -48 to 48. The ledge drawn next hides
    // their feet.
    for (int i = 0; i < 5; ++i) roundRect(cr, -48 + i * 20, -128, 16, 18, 2, team(), 2.5);
    roundRect(cr, -46, -114, 92, 8, 2, grey(0.4));
    for (int r = 0; r < 3; ++r) roundRect(cr, -40, -96 + r * 18, 80, 5, 2, grey(0.35, 0.8), 0);
    // The armoured door.
    cairo_move_to(cr, -18, -4);
    cairo_line_to(cr, -18, -38);
    cairo_curve_to(cr, -18, -60, 18, -60, 18, -38);
    cairo_line_to(cr, 18, -4);
    cairo_close_path(cr);
    fillInk(cr, grey(0.25));
    line(cr, 0, -54, 0, -4, kInk, 2);
    for (int side = -1; side <= 1; side += 2) circle(cr, side * 32, -70, 5, kWhite, 2);
}

void controlBody(cairo_t* cr)
{
    pathEllipse(cr, 0, -3, 44, 8);
    fillOnly(cr, grey(0, 0.22));
    roundRect(cr, -40, -40, 80, 38, 6, team());
    roundRect(cr, -40, -40, 30, 38, 6, teamDark(), 0);
    roundRect(cr, -40, -40, 80, 38, 6, {0, 0, 0, 0});
    roundRect(cr, -30, -30, 60, 10, 3, grey(0.9), 2);
    // Ink 6 wide under grey 3 wide leaves an outline of 1.5 pixels on both sides of the pole.
    line(cr, 0, -40, 0, -58, kInk, 6);
    line(cr, 0, -40, 0, -58, grey(0.5), 3);
    // The dish.
    cairo_save(cr);
    // The dish is drawn upright round its own origin and tilted by about 20 degrees. Its bowl
    // hangs low enough to cover the end of the pole.
    cairo_translate(cr, 0, -62);
    cairo_rotate(cr, -0.35);
    cairo_move_to(cr, -30, -8);
    cairo_curve_to(cr, -20, 14, 20, 14, 30, -8);
    cairo_close_path(cr);
    fillInk(cr, teamLight());
    line(cr, 0, 2, 0, -22, kInk, 2);
    circle(cr, 0, -23, 3.5, kWhite, 1.5);
    cairo_restore(cr);
}

void teslaBase(cairo_t* cr)
{
    pathEllipse(cr, 0, -3, 40, 8);
    fillOnly(cr, grey(0, 0.22));
    polygon(cr, {{-38, -2}, {-10, -40}, {-4, -40}, {-24, -2}}, grey(0.4));
    polygon(cr, {{38, -2}, {10, -40}, {4, -40}, {24, -2}}, grey(0.4));
    roundRect(cr, -22, -50, 44, 14, 4, grey(0.45));
    roundRect(cr, -10, -160, 20, 112, 5, grey(0.55));
    roundRect(cr, -10, -160, 8, 112, 4, grey(0.42), 0);
    for (int i = 0; i < 6; ++i) line(cr, -10, -60 - i * 17, 10, -60 - i * 17, kInk, 1.5);
    roundRect(cr, -18, -168, 36, 12, 4, grey(0.4));
}

void teslaTop(cairo_t* cr, int lvl)
{
    const int rings = lvl;
    for (int i = 0; i < rings; ++i) {
        // The rings stack upwards, 9 pixels apart and each 3 narrower in w. At level 4 they lie at
        // y = -150, -159, -168 and -177, with w going from 26 down to 17.
        const double y = -150 + i * 0 - i * 9, w = 26 - i * 3;
        ellipse(cr, 0, y, w, 5, i % 2 ? teamDark() : team());
    }
    // The ball rides on the stack, so its position follows the level: top is -179 at level 1 and
    // -206 at level 4. The horns and the spike are placed from it as well.
    const double top = -150 - rings * 9 - 20;
    circle(cr, 0, top + 8, 15, team());
    pathEllipse(cr, -5, top + 2, 6, 4);
    fillOnly(cr, withAlpha(teamLight(), 0.9));
    if (lvl >= 3) {
        line(cr, -14, top + 4, -24, top - 8, kInk, 3);
        line(cr, 14, top + 4, 24, top - 8, kInk, 3);
        circle(cr, -24, top - 8, 3, kWhite, 1.5);
        circle(cr, 24, top - 8, 3, kWhite, 1.5);
    }
    if (lvl == 4) {
        line(cr, 0, top - 6, 0, top - 18, kInk, 3);
        circle(cr, 0, top - 19, 3.5, kWhite, 1.5);
    }
}

// The charge climbing the tesla column: k of n segments lit.
void teslaCharge(cairo_t* cr, int k, int n)
{
    // Segments are 30 long at a step of 34. Three of them reach from y = -56 to -154, inside the
    // column that ends at -160; a fourth would stick out above it.
    for (int i = 0; i < n; ++i) {
        const double y0 = -56 - i * 34;
        const bool lit = i < k;
        pathRoundRect(cr, -5, y0 - 30, 10, 30, 4);
        fillOnly(cr, lit ? teamLight() : team(0.45, 0.6));
        if (lit) glow(cr, 0, y0 - 15, 18, withAlpha(teamLight(), 0.55));
    }
}

// The point (ox, oy) lies near the middle of the art's extent: the air tower runs from about -8 to
// -177 and is given -95. Draw may be a plain function or a lambda, as long as it takes a cairo_t*.
void writeImage(Output& out, const std::string& rel, int w, int h, double ox, double oy, auto&& draw)
{
    Canvas c(w, h);
    placeAt(c, ox, oy);
    draw(c.cr());
    out.png(rel, c);
}

} // namespace

void drawHives(Output& out)
{
    writeImage(out, "image/hive_bot_2.png", 140, 64, 0, 0, airPad);
    writeImage(out, "image/hive_top_2x.png", 112, 184, 0, -95, airTower);
    writeImage(out, "image/hive_bot_3.png", 120, 150, 0, -70, heavyBody);
    writeImage(out, "image/hive_bot_4.png", 100, 112, 0, -40, controlBody);
    writeImage(out, "image/hive_bot_5.png", 96, 252, 0, -122, teslaBase);
    writeImage(out, "image/hive_top_1x.png", 84, 64, 1, -102, normalTop);
    for (int lvl = 1; lvl <= 4; ++lvl) {
        // Same size and offset as the tesla base above, so this top lands on its column. The level
        // marks below match the dome picture in the same way.
        writeImage(out, "image/hive_top_5y" + std::to_string(lvl) + ".png", 96, 252, 0, -122,
                   [&](cairo_t* cr) { teslaTop(cr, lvl); });
        writeImage(out, "image/hive_top_1y" + std::to_string(lvl) + ".png", 84, 64, 1, -102,
                   [&](cairo_t* cr) { levelMarks(cr, lvl); });
    }

    // The animated, tinted hive bodies: stepped by the reload clock, never played.
    Sheet sheet("stuff4", "sprites1", 100, 100);
    // Nine body frames step the fill by 1/8 from 0 to 1. The division by kSpawnFrames - 1 needs at
    // least two frames.
    constexpr int kSpawnFrames = 9, kTeslaFrames = 3;
    for (int i = 0; i < kSpawnFrames; ++i) {
        Canvas& c = sheet.add("spawn_body_1");
        placeAt(c, 0, -50);
        normalBody(c.cr(), static_cast<double>(i) / (kSpawnFrames - 1));
    }
    for (int i = 0; i < kTeslaFrames; ++i) {
        Canvas& c = sheet.add("tesla_charge", 40, 252);
        placeAt(c, 0, -121);
        // The count starts at 1, so the first frame already has one lit segment and the last has
        // all three.
        teslaCharge(c.cr(), i + 1, kTeslaFrames);
    }
    sheet.write(out, 397);
}

} // namespace artgen
