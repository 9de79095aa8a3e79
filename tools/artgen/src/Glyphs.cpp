/*
 * Draws small named symbols with cairo, centred on the origin with y pointing down and with sizes
 * given as fractions of a radius r. drawGlyph looks the name up in a table built on first use and
 * calls the entry, which is either a plain function or a lambda that fits a helper such as person
 * or padlock to the common signature. drawSpellBadge paints a disc in the spell's colour and sets
 * one of these glyphs on it. Nothing here picks a position, so the caller moves the context first,
 * and later shapes cover earlier ones, which makes the drawing order part of each picture.
 */
#include "Glyphs.h"

#include "Palette.h"

#include <cmath>
#include <functional>
#include <map>

namespace artgen {

namespace {

using G = std::function<void(cairo_t*, double r, Rgb c, double ink)>;

void arrowUp(cairo_t* cr, double r, Rgb c, double ink)
{
    // Walks round from the tip, so each right-hand point needs its mirror on the left. With r = 10
    // the head is 16 wide at y = -1 and the shaft 6 wide down to y = 10.
    polygon(cr,
            {{0, -r},
             {r * 0.8, -r * 0.1},
             {r * 0.3, -r * 0.1},
             {r * 0.3, r},
             {-r * 0.3, r},
             {-r * 0.3, -r * 0.1},
             {-r * 0.8, -r * 0.1}},
            c, ink);
}

void shield(cairo_t* cr, double r, Rgb c, double ink)
{
    // The outline is two curves down the right and their mirror images up the left; moving one
    // control point without its twin makes the shield lopsided.
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.5, -r * 0.7, r * 0.8, -r * 0.75, r * 0.85, -r * 0.75);
    cairo_curve_to(cr, r * 0.9, r * 0.1, r * 0.5, r * 0.7, 0, r);
    cairo_curve_to(cr, -r * 0.5, r * 0.7, -r * 0.9, r * 0.1, -r * 0.85, -r * 0.75);
    cairo_curve_to(cr, -r * 0.8, -r * 0.75, -r * 0.5, -r * 0.7, 0, -r);
    cairo_close_path(cr);
    fillInk(cr, c, ink);
    // The highlight covers only the left half: closing the path draws a straight edge along x = 0.
    // Thin white lightens whatever colour came in, so no second shade has to be worked out.
    cairo_move_to(cr, 0, -r * 0.75);
    cairo_curve_to(cr, -r * 0.4, -r * 0.5, -r * 0.62, -r * 0.55, -r * 0.64, -r * 0.55);
    cairo_curve_to(cr, -r * 0.65, r * 0.05, -r * 0.4, r * 0.5, 0, r * 0.75);
    cairo_close_path(cr);
    fillOnly(cr, withAlpha(kWhite, 0.35));
}

void bolt(cairo_t* cr, double r, Rgb c, double ink)
{
    polygon(cr,
            {{r * 0.2, -r},
             {-r * 0.6, r * 0.15},
             {-r * 0.05, r * 0.15},
             {-r * 0.25, r},
             {r * 0.6, -r * 0.2},
             {r * 0.05, -r * 0.2}},
            c, ink);
}

// The colour argument is ignored: a coin is gold whatever the caller passes.
void coin(cairo_t* cr, double r, Rgb, double ink)
{
    const Rgb gold{1.0, 0.8, 0.2, 1}, dark{0.8, 0.55, 0.1, 1};
    // Edges of the stack from the top down: the centres are at r * (0.65 - 0.32 * i), so r = 100
    // gives 1, 33 and 65. The lowest goes last and overlaps the one above it.
    for (int i = 2; i >= 0; --i)
        ellipse(cr, 0, r * 0.35 - i * r * 0.32 + r * 0.3, r * 0.9, r * 0.35, dark, ink);
    circle(cr, 0, -r * 0.2, r * 0.78, gold, ink);
    circle(cr, 0, -r * 0.2, r * 0.5, dark, 0);
    // Shifting the gold disc up and left leaves a dark crescent at the lower right, which makes
    // the face look sunken. With r = 100 the dark disc reaches x = 50 and the gold one x = 40.
    circle(cr, -r * 0.05, -r * 0.25, r * 0.45, gold, 0);
    star(cr, 0, -r * 0.2, r * 0.32, r * 0.14, 5, 0);
    fillOnly(cr, {1, 0.95, 0.7, 1});
}

void gem(cairo_t* cr, double r, Rgb, double ink)
{
    // The outline is built twice because filling clears the path. The ink stroke waits until the
    // facets are down, as they share its edges and would cover the inner half of it.
    auto outline = [&] {
        pathPolygon(cr, {{-r * 0.9, -r * 0.3},
                         {-r * 0.45, -r * 0.8},
                         {r * 0.45, -r * 0.8},
                         {r * 0.9, -r * 0.3},
                         {0, r * 0.9}});
    };
    outline();
    fillOnly(cr, {0.35, 0.85, 1.0, 1});
    polygon(cr, {{-r * 0.9, -r * 0.3}, {r * 0.9, -r * 0.3}, {0, r * 0.9}}, {0.2, 0.6, 0.95, 1}, 0);
    polygon(cr, {{-r * 0.45, -r * 0.8}, {-r * 0.1, -r * 0.3}, {-r * 0.9, -r * 0.3}}, {0.75, 0.97, 1, 1}, 0);
    outline();
    strokeOnly(cr, kInk, ink);
    line(cr, -r * 0.9, -r * 0.3, r * 0.9, -r * 0.3, kInk, ink * 0.6);
}

void person(cairo_t* cr, double x, double y, double r, Rgb c, double ink)
{
    circle(cr, x, y - r * 0.45, r * 0.35, c, ink);
    cairo_move_to(cr, x - r * 0.6, y + r * 0.6);
    cairo_curve_to(cr, x - r * 0.6, y - r * 0.1, x + r * 0.6, y - r * 0.1, x + r * 0.6, y + r * 0.6);
    cairo_close_path(cr);
    fillInk(cr, c, ink);
}

void magnifier(cairo_t* cr, double r, Rgb c, double ink, bool plus)
{
    // A wide ink line under a narrower coloured one gives the handle an outline: the ink shows by
    // half of its width on each side, 1.25 for the default of 2.5. The two-pass loops below
    // outline their strokes in the same way.
    line(cr, r * 0.3, r * 0.3, r * 0.85, r * 0.85, kInk, r * 0.35 + ink);
    line(cr, r * 0.3, r * 0.3, r * 0.85, r * 0.85, c, r * 0.35);
    circle(cr, -r * 0.15, -r * 0.15, r * 0.6, withAlpha(kWhite, 0.25), ink);
    pathCircle(cr, -r * 0.15, -r * 0.15, r * 0.6);
    strokeOnly(cr, c, r * 0.14);
    line(cr, -r * 0.45, -r * 0.15, r * 0.15, -r * 0.15, c, r * 0.16);
    if (plus) line(cr, -r * 0.15, -r * 0.45, -r * 0.15, r * 0.15, c, r * 0.16);
}

void padlock(cairo_t* cr, double r, Rgb c, double ink, bool open)
{
    // An arc begins with a line from the current point if there is one; a new sub-path drops that
    // point.
    cairo_new_sub_path(cr);
    // An open lock moves the shackle right by 0.45r and ends its right leg at -0.25r, above the
    // body's top at -0.05r. The left leg still runs down to 0.1r, inside the body.
    const double sx = open ? r * 0.45 : 0;
    cairo_arc(cr, sx, -r * 0.2, r * 0.42, M_PI, 2 * M_PI);
    cairo_line_to(cr, sx + r * 0.42, open ? -r * 0.25 : r * 0.1);
    cairo_move_to(cr, sx - r * 0.42, -r * 0.2);
    cairo_line_to(cr, sx - r * 0.42, r * 0.1);
    strokeOnly(cr, kInk, r * 0.22 + ink);
    cairo_arc(cr, sx, -r * 0.2, r * 0.42, M_PI, 2 * M_PI);
    cairo_line_to(cr, sx + r * 0.42, open ? -r * 0.25 : r * 0.1);
    cairo_move_to(cr, sx - r * 0.42, -r * 0.2);
    cairo_line_to(cr, sx - r * 0.42, r * 0.1);
    strokeOnly(cr, grey(0.8), r * 0.22);
    // The body goes over the shackle to hide the ends of its legs.
    roundRect(cr, -r * 0.7, -r * 0.05, r * 1.4, r * 1.0, r * 0.15, c, ink);
    circle(cr, 0, r * 0.35, r * 0.14, kInk, 0);
}

void corners(cairo_t* cr, double r, Rgb c, double ink, bool out)
{
    for (int q = 0; q < 4; ++q) {
        cairo_save(cr);
        // Each quarter turn starts from the saved context, so the angles do not add up and the
        // caller's context is not left turned.
        cairo_rotate(cr, q * M_PI / 2);
        const double a = out ? r * 0.9 : r * 0.2, b = out ? r * 0.35 : r * 0.75;
        const double s = out ? -1 : 1;
        // One right-angled triangle with legs of 0.55r. With r = 20 the outward one is (18,18),
        // (7,18), (18,7) and points away from the centre; the inward one is (4,4), (15,4), (4,15)
        // and points at it.
        polygon(cr,
                {{a, a},
                 {a + s * (a - b) * 0 + (out ? -r * 0.55 : r * 0.55), a},
                 {a, a + (out ? -r * 0.55 : r * 0.55)}},
                c, ink);
        cairo_restore(cr);
    }
}

void cog(cairo_t* cr, double r, Rgb c, double ink)
{
    star(cr, 0, 0, r, r * 0.78, 8, 0);
    fillInk(cr, c, ink);
    circle(cr, 0, 0, r * 0.35, kInk, 0);
}

void snowflake(cairo_t* cr, double r, Rgb c, double ink)
{
    // All six arms are inked before any is coloured. Inking and colouring arm by arm would let a
    // later arm's ink cut across the colour at the centre.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            const double x = std::cos(a) * r, y = std::sin(a) * r;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, x, y);
            // Two side twigs leave the arm at 0.55r, 0.8 radians (about 46 degrees) to either
            // side. For the arm along x with r = 100 they run from (55,0) to about (76,22) and
            // (76,-22).
            const double bx = std::cos(a) * r * 0.55, by = std::sin(a) * r * 0.55;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a + 0.8) * r * 0.3, by + std::sin(a + 0.8) * r * 0.3);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a - 0.8) * r * 0.3, by + std::sin(a - 0.8) * r * 0.3);
            strokeOnly(cr, pass ? c : kInk, pass ? r * 0.13 : r * 0.13 + ink);
        }
}

void clock(cairo_t* cr, double r, Rgb c, double ink)
{
    circle(cr, 0, 0, r * 0.85, c, ink);
    circle(cr, 0, 0, r * 0.65, kWhite, 0);
    line(cr, 0, 0, 0, -r * 0.5, kInk, r * 0.12);
    line(cr, 0, 0, r * 0.35, r * 0.1, kInk, r * 0.12);
}

void crosshair(cairo_t* cr, double r, Rgb c, double ink)
{
    for (int pass = 0; pass < 2; ++pass) {
        pathCircle(cr, 0, 0, r * 0.65);
        strokeOnly(cr, pass ? c : kInk, pass ? r * 0.14 : r * 0.14 + ink);
        for (int q = 0; q < 4; ++q) {
            const double a = q * M_PI / 2;
            cairo_move_to(cr, std::cos(a) * r * 0.3, std::sin(a) * r * 0.3);
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
            strokeOnly(cr, pass ? c : kInk, pass ? r * 0.14 : r * 0.14 + ink);
        }
    }
}

void tower(cairo_t* cr, double r, Rgb c, double ink)
{
    polygon(cr, {{-r * 0.6, r * 0.9}, {r * 0.6, r * 0.9}, {r * 0.42, -r * 0.3}, {-r * 0.42, -r * 0.3}}, c,
            ink);
    // The dome overhangs the walls by 0.08r on each side. A curve's midpoint goes three quarters
    // of the way to level control points, so controls at -0.95r put the top near -0.79r.
    cairo_move_to(cr, -r * 0.5, -r * 0.3);
    cairo_curve_to(cr, -r * 0.5, -r * 0.95, r * 0.5, -r * 0.95, r * 0.5, -r * 0.3);
    cairo_close_path(cr);
    fillInk(cr, c, ink);
    roundRect(cr, -r * 0.18, r * 0.3, r * 0.36, r * 0.6, r * 0.1, kInk, 0);
}

void barrier(cairo_t* cr, double r, Rgb c, double ink)
{
    for (int i = 0; i < 3; ++i)
        roundRect(cr, -r * 0.75 + i * r * 0.55, -r * 0.7, r * 0.38, r * 1.5, r * 0.1, c, ink);
}

void skull(cairo_t* cr, double r, Rgb c, double ink)
{
    // Jaw and cranium are one path, so no ink line divides them. The controls at 1.05r pull the
    // cheeks out to only about 0.81r.
    cairo_move_to(cr, -r * 0.45, r * 0.85);
    cairo_line_to(cr, -r * 0.45, r * 0.45);
    cairo_curve_to(cr, -r * 1.05, r * 0.2, -r * 0.9, -r * 0.9, 0, -r * 0.9);
    cairo_curve_to(cr, r * 0.9, -r * 0.9, r * 1.05, r * 0.2, r * 0.45, r * 0.45);
    cairo_line_to(cr, r * 0.45, r * 0.85);
    cairo_close_path(cr);
    fillInk(cr, c, ink);
    circle(cr, -r * 0.33, -r * 0.1, r * 0.22, kInk, 0);
    circle(cr, r * 0.33, -r * 0.1, r * 0.22, kInk, 0);
    polygon(cr, {{0, r * 0.15}, {-r * 0.1, r * 0.35}, {r * 0.1, r * 0.35}}, kInk, 0);
}

void pistol(cairo_t* cr, double r, Rgb c, double ink)
{
    roundRect(cr, -r * 0.9, -r * 0.45, r * 1.8, r * 0.5, r * 0.1, c, ink);
    polygon(cr, {{-r * 0.7, 0}, {-r * 0.2, 0}, {-r * 0.35, r * 0.9}, {-r * 0.85, r * 0.9}}, c, ink);
    // A fully transparent fill leaves just the outline, so whatever is behind shows through the
    // trigger guard.
    roundRect(cr, -r * 0.15, 0, r * 0.3, r * 0.35, r * 0.1, {0, 0, 0, 0}, ink * 0.7);
}

// Maps the exact, case-sensitive name to its painter. The local static is built on the first call
// and then stays, so iterators into it remain valid. An entry must fit the signature G, which is
// why helpers with extra arguments are wrapped.
const std::map<std::string, G>& glyphs()
{
    static const std::map<std::string, G> g = {
        {"coin", coin},
        {"gem", gem},
        {"bolt", bolt},
        {"shield", shield},
        {"arrow_up", arrowUp},
        {"snowflake", snowflake},
        {"clock", clock},
        {"crosshair", crosshair},
        {"tower", tower},
        {"barrier", barrier},
        {"skull", skull},
        {"pistol", pistol},
        {"cog", cog},
        {"person", [](cairo_t* cr, double r, Rgb c, double ink) { person(cr, 0, r * 0.1, r * 1.1, c, ink); }},
        {"group",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             person(cr, -r * 0.5, r * 0.2, r * 0.8, shade(c, 0.8), ink);
             person(cr, r * 0.5, r * 0.2, r * 0.8, shade(c, 0.8), ink);
             person(cr, 0, r * 0.1, r * 0.95, c, ink);
         }},
        {"zoom_in", [](cairo_t* cr, double r, Rgb c, double ink) { magnifier(cr, r, c, ink, true); }},
        {"zoom_out", [](cairo_t* cr, double r, Rgb c, double ink) { magnifier(cr, r, c, ink, false); }},
        {"lock", [](cairo_t* cr, double r, Rgb c, double ink) { padlock(cr, r, c, ink, false); }},
        {"unlock", [](cairo_t* cr, double r, Rgb c, double ink) { padlock(cr, r, c, ink, true); }},
        {"expand", [](cairo_t* cr, double r, Rgb c, double ink) { corners(cr, r, c, ink, true); }},
        {"contract", [](cairo_t* cr, double r, Rgb c, double ink) { corners(cr, r, c, ink, false); }},
        {"bars",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int i = -1; i <= 1; ++i)
                 roundRect(cr, -r * 0.8, i * r * 0.5 - r * 0.13, r * 1.6, r * 0.26, r * 0.1, c, ink);
         }},
        {"question",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int pass = 0; pass < 2; ++pass) {
                 // Angles grow clockwise on screen: the hook starts at the left, goes over the top
                 // and ends at about (0.19r, 0.02r), from where the next call draws the stem.
                 cairo_arc(cr, 0, -r * 0.35, r * 0.42, M_PI * 1.05, M_PI * 2.35);
                 cairo_line_to(cr, 0, r * 0.3);
                 strokeOnly(cr, pass ? c : kInk, pass ? r * 0.25 : r * 0.25 + ink);
             }
             circle(cr, 0, r * 0.72, r * 0.15, c, ink * 0.7);
         }},
        {"wave",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int pass = 0; pass < 2; ++pass) {
                 cairo_move_to(cr, -r, 0);
                 // Heights of eight points spaced 2r / 7 apart, the first being the move above;
                 // with r = 70 they fall every 20 units from -70 to 70. A change in their number
                 // needs the same change in the loop and the divisor.
                 const double ys[] = {0, -0.3, 0.5, -0.9, 0.9, -0.5, 0.3, 0};
                 for (int i = 1; i < 8; ++i) cairo_line_to(cr, -r + i * r * 2 / 7, ys[i] * r);
                 strokeOnly(cr, pass ? c : kInk, pass ? r * 0.16 : r * 0.16 + ink);
             }
         }},
        {"restart",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int pass = 0; pass < 2; ++pass) {
                 // The arc covers 306 degrees clockwise and leaves a gap of 54 at the top. The
                 // arrowhead is painted later, over the arc's start near (0.38r, -0.53r).
                 cairo_arc(cr, 0, 0, r * 0.65, -M_PI * 0.3, M_PI * 1.4);
                 strokeOnly(cr, pass ? c : kInk, pass ? r * 0.22 : r * 0.22 + ink);
             }
             polygon(cr, {{r * 0.25, -r * 0.95}, {r * 0.95, -r * 0.55}, {r * 0.25, -r * 0.2}}, c, ink);
         }},
        {"exit",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             roundRect(cr, -r * 0.85, -r * 0.85, r * 0.9, r * 1.7, r * 0.1, grey(0.45), ink);
             polygon(cr,
                     {{-r * 0.3, -r * 0.18},
                      {r * 0.35, -r * 0.18},
                      {r * 0.35, -r * 0.5},
                      {r * 0.95, 0},
                      {r * 0.35, r * 0.5},
                      {r * 0.35, r * 0.18},
                      {-r * 0.3, r * 0.18}},
                     c, ink);
         }},
        {"bridge",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_move_to(cr, -r, r * 0.1);
             cairo_curve_to(cr, -r * 0.5, -r * 0.7, r * 0.5, -r * 0.7, r, r * 0.1);
             cairo_line_to(cr, r, r * 0.4);
             cairo_curve_to(cr, r * 0.5, -r * 0.3, -r * 0.5, -r * 0.3, -r, r * 0.4);
             cairo_close_path(cr);
             fillInk(cr, c, ink);
             roundRect(cr, -r, r * 0.35, r * 2, r * 0.25, r * 0.05, shade(c, 0.7), ink);
             for (int i = -1; i <= 1; ++i)
                 line(cr, i * r * 0.45, -r * 0.3 + std::abs(i) * r * 0.2, i * r * 0.45, r * 0.35, kInk, ink);
         }},
        {"star",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             star(cr, 0, r * 0.05, r, r * 0.45, 5, 0);
             fillInk(cr, c, ink);
         }},
        {"chest",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             roundRect(cr, -r * 0.9, -r * 0.1, r * 1.8, r * 0.9, r * 0.1, c, ink);
             // Lid and box share the line y = -0.1r. The clasp comes last, as it lies across that
             // seam from -0.25r to 0.15r.
             cairo_move_to(cr, -r * 0.9, -r * 0.1);
             cairo_curve_to(cr, -r * 0.9, -r * 0.8, r * 0.9, -r * 0.8, r * 0.9, -r * 0.1);
             cairo_close_path(cr);
             fillInk(cr, shade(c, 1.2), ink);
             roundRect(cr, -r * 0.15, -r * 0.25, r * 0.3, r * 0.4, r * 0.05, {1, 0.85, 0.3, 1}, ink * 0.7);
         }},
        {"sword",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_save(cr);
             // The sword is drawn upright and turned as a whole; a positive angle is clockwise
             // here, so the tip at (0, -r) lands at the upper right, about (0.71r, -0.71r).
             cairo_rotate(cr, M_PI / 4);
             polygon(cr,
                     {{-r * 0.14, r * 0.4},
                      {-r * 0.14, -r * 0.75},
                      {0, -r},
                      {r * 0.14, -r * 0.75},
                      {r * 0.14, r * 0.4}},
                     c, ink);
             roundRect(cr, -r * 0.45, r * 0.35, r * 0.9, r * 0.16, r * 0.05, grey(0.4), ink);
             roundRect(cr, -r * 0.1, r * 0.5, r * 0.2, r * 0.45, r * 0.05, {0.6, 0.35, 0.15, 1}, ink);
             cairo_restore(cr);
         }},
        {"wing",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_move_to(cr, -r * 0.8, r * 0.5);
             cairo_curve_to(cr, -r * 0.6, -r * 0.6, r * 0.2, -r * 0.9, r * 0.95, -r * 0.7);
             cairo_curve_to(cr, r * 0.6, -r * 0.3, r * 0.5, -r * 0.1, r * 0.7, 0);
             cairo_curve_to(cr, r * 0.3, 0.05 * r, r * 0.2, r * 0.2, r * 0.35, r * 0.35);
             cairo_curve_to(cr, 0, r * 0.3, -r * 0.3, r * 0.4, -r * 0.8, r * 0.5);
             cairo_close_path(cr);
             fillInk(cr, c, ink);
         }},
        {"drop",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_move_to(cr, 0, -r);
             cairo_curve_to(cr, r * 0.3, -r * 0.4, r * 0.7, 0, r * 0.7, r * 0.3);
             // The arc starts exactly where the curve ended, at (0.7r, 0.3r), so no joining line
             // appears. It passes through the bottom at y = r.
             cairo_arc(cr, 0, r * 0.3, r * 0.7, 0, M_PI);
             cairo_curve_to(cr, -r * 0.7, 0, -r * 0.3, -r * 0.4, 0, -r);
             cairo_close_path(cr);
             fillInk(cr, c, ink);
             pathEllipse(cr, -r * 0.25, r * 0.2, r * 0.15, r * 0.3);
             fillOnly(cr, withAlpha(kWhite, 0.6));
         }},
        {"book",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             polygon(cr, {{-r, -r * 0.6}, {0, -r * 0.4}, {0, r * 0.8}, {-r, r * 0.6}}, c, ink);
             polygon(cr, {{r, -r * 0.6}, {0, -r * 0.4}, {0, r * 0.8}, {r, r * 0.6}}, shade(c, 1.25), ink);
             // The text lines rise 0.12r over their length of 0.6r, the same slope as the page's
             // edges, so they stay parallel to them. Their width is fixed at 1.5 and does not
             // follow ink.
             for (int i = 0; i < 3; ++i)
                 line(cr, r * 0.2, -r * 0.2 + i * r * 0.3, r * 0.8, -r * 0.32 + i * r * 0.3, kInk, 1.5);
         }},
        {"flagpole",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             line(cr, -r * 0.6, r, -r * 0.6, -r, kInk, r * 0.15 + ink);
             line(cr, -r * 0.6, r, -r * 0.6, -r, grey(0.8), r * 0.15);
             polygon(cr, {{-r * 0.55, -r * 0.95}, {r * 0.9, -r * 0.6}, {-r * 0.55, -r * 0.15}}, c, ink);
         }},
        {"coil",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             roundRect(cr, -r * 0.2, -r * 0.2, r * 0.4, r * 1.1, r * 0.1, grey(0.55), ink);
             for (int i = 0; i < 3; ++i)
                 ellipse(cr, 0, r * 0.1 - i * r * 0.25, r * 0.55 - i * r * 0.08, r * 0.12, c, ink * 0.8);
             circle(cr, 0, -r * 0.7, r * 0.28, c, ink);
         }},
        {"burst",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             star(cr, 0, 0, r, r * 0.5, 8, 0);
             fillInk(cr, c, ink);
             // Eight points are 45 degrees apart, so a turn of 22 puts the white star's points
             // almost at the middle of the outer star's gaps.
             star(cr, 0, 0, r * 0.5, r * 0.25, 8, 22);
             fillOnly(cr, kWhite);
         }},
        {"house",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             polygon(cr,
                     {{-r * 0.75, -r * 0.05},
                      {0, -r * 0.8},
                      {r * 0.75, -r * 0.05},
                      {r * 0.6, -r * 0.05},
                      {r * 0.6, r * 0.85},
                      {-r * 0.6, r * 0.85},
                      {-r * 0.6, -r * 0.05}},
                     c, ink);
             roundRect(cr, -r * 0.17, r * 0.3, r * 0.34, r * 0.55, r * 0.05, kInk, 0);
         }},
        {"target_multi",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int i = 0; i < 3; ++i) {
                 const double x = (i - 1) * r * 0.55, y = (i == 1) ? -r * 0.3 : r * 0.25;
                 pathCircle(cr, x, y, r * 0.4);
                 fillInk(cr, i == 1 ? c : shade(c, 0.8), ink);
                 circle(cr, x, y, r * 0.14, kWhite, 0);
             }
         }},
        {"x2",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             for (int pass = 0; pass < 2; ++pass) {
                 const double w = pass ? r * 0.2 : r * 0.2 + ink;
                 const Rgb k = pass ? c : kInk;
                 line(cr, -r * 0.9, -r * 0.45, -r * 0.2, r * 0.45, k, w);
                 line(cr, -r * 0.9, r * 0.45, -r * 0.2, -r * 0.45, k, w);
                 cairo_arc(cr, r * 0.45, -r * 0.18, r * 0.3, M_PI, 2.2 * M_PI);
                 cairo_line_to(cr, r * 0.15, r * 0.45);
                 cairo_line_to(cr, r * 0.8, r * 0.45);
                 strokeOnly(cr, k, w);
             }
         }},
        {"snail",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             roundRect(cr, -r * 0.9, r * 0.25, r * 1.8, r * 0.4, r * 0.2, shade(c, 1.2), ink);
             circle(cr, -r * 0.05, -r * 0.05, r * 0.6, c, ink);
             pathCircle(cr, -r * 0.05, -r * 0.05, r * 0.3);
             strokeOnly(cr, kInk, ink);
             line(cr, r * 0.75, r * 0.3, r * 0.9, -r * 0.3, kInk, ink);
         }},
        {"rings",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             // Rings are 0.3r apart and 0.14r wide, so their inks stay apart while ink is under
             // 0.16r: with r = 20 that is 3.2.
             for (int i = 3; i >= 1; --i) {
                 pathCircle(cr, 0, 0, r * 0.3 * i);
                 strokeOnly(cr, kInk, r * 0.14 + ink);
                 pathCircle(cr, 0, 0, r * 0.3 * i);
                 strokeOnly(cr, c, r * 0.14);
             }
         }},
        {"battery",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             roundRect(cr, -r * 0.45, -r * 0.75, r * 0.9, r * 1.6, r * 0.12, grey(0.3), ink);
             roundRect(cr, -r * 0.18, -r * 0.95, r * 0.36, r * 0.22, r * 0.05, grey(0.3), ink);
             for (int i = 0; i < 3; ++i)
                 roundRect(cr, -r * 0.3, r * 0.35 - i * r * 0.45, r * 0.6, r * 0.33, r * 0.05, c, 0);
         }},
        {"plate",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             // An armour plate: two nested hexagons.
             for (const double k : {1.0, 0.56}) {
                 polygon(cr,
                         {{-r * 0.8 * k, -r * 0.5 * k},
                          {0, -r * 0.9 * k},
                          {r * 0.8 * k, -r * 0.5 * k},
                          {r * 0.8 * k, r * 0.5 * k},
                          {0, r * 0.9 * k},
                          {-r * 0.8 * k, r * 0.5 * k}},
                         k < 1 ? shade(c, 1.35) : c, k < 1 ? ink * 0.7 : ink);
             }
             line(cr, 0, -r * 0.3, 0, r * 0.3, kInk, r * 0.12);
             line(cr, -r * 0.3, 0, r * 0.3, 0, kInk, r * 0.12);
         }},
        {"missile",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_save(cr);
             // Three quarters of a half turn swing the upright missile's nose from the top to the
             // lower right, about (0.64r, 0.64r).
             cairo_rotate(cr, M_PI * 0.75);
             polygon(cr,
                     {{-r * 0.2, r * 0.5},
                      {-r * 0.2, -r * 0.5},
                      {0, -r * 0.9},
                      {r * 0.2, -r * 0.5},
                      {r * 0.2, r * 0.5}},
                     c, ink);
             polygon(cr, {{-r * 0.2, r * 0.2}, {-r * 0.45, r * 0.6}, {-r * 0.2, r * 0.55}}, grey(0.4),
                     ink * 0.7);
             polygon(cr, {{r * 0.2, r * 0.2}, {r * 0.45, r * 0.6}, {r * 0.2, r * 0.55}}, grey(0.4),
                     ink * 0.7);
             polygon(cr, {{-r * 0.15, r * 0.55}, {0, r * 0.95}, {r * 0.15, r * 0.55}}, fire(), 0);
             cairo_restore(cr);
         }},
        {"parachute",
         [](cairo_t* cr, double r, Rgb c, double ink) {
             cairo_move_to(cr, -r * 0.9, -r * 0.2);
             cairo_curve_to(cr, -r * 0.9, -r * 1.05, r * 0.9, -r * 1.05, r * 0.9, -r * 0.2);
             cairo_close_path(cr);
             fillInk(cr, c, ink);
             for (int i = -1; i <= 1; i += 2) line(cr, i * r * 0.85, -r * 0.2, 0, r * 0.45, kInk, ink * 0.6);
             line(cr, 0, -r * 0.2, 0, r * 0.45, kInk, ink * 0.6);
             roundRect(cr, -r * 0.2, r * 0.4, r * 0.4, r * 0.45, r * 0.1, grey(0.5), ink);
         }},
    };
    return g;
}

} // namespace

// An unknown name paints nothing and returns false, so a caller can tell a misspelt symbol from a
// drawn one. The context keeps the position the caller set; entries that turn it undo that.
bool drawGlyph(cairo_t* cr, const std::string& name, double r, Rgb colour, double ink)
{
    const auto it = glyphs().find(name);
    if (it == glyphs().end()) return false;
    it->second(cr, r, colour, ink);
    return true;
}

// Any name outside the four tested gets the blue at the end, and drawSpellBadge gives such a name
// the snowflake. A new spell therefore needs a case in both places.
Rgb spellColour(const std::string& spell)
{
    if (spell == "strike") return {0.95, 0.35, 0.2, 1};
    if (spell == "plate") return {0.3, 0.75, 0.35, 1};
    if (spell == "superarmor") return team();
    if (spell == "descent") return {0.95, 0.65, 0.15, 1};
    return {0.3, 0.65, 0.95, 1};
}

void drawSpellBadge(cairo_t* cr, const std::string& spell, double r)
{
    const Rgb c = spellColour(spell);
    circle(cr, 0, 0, r, shade(c, 0.6), 3);
    // The lighter disc is smaller and raised by 0.06r, so more of the dark rim shows below than
    // above: with r = 100, 20 units against 8.
    circle(cr, 0, -r * 0.06, r * 0.86, c, 0);
    pathEllipse(cr, 0, -r * 0.45, r * 0.6, r * 0.3);
    fillOnly(cr, withAlpha(kWhite, 0.25));
    const char* g = spell == "strike"       ? "missile"
                    : spell == "plate"      ? "plate"
                    : spell == "superarmor" ? "shield"
                    : spell == "descent"    ? "parachute"
                                            : "snowflake";
    // The result is not checked, since each of the five names chosen above is in the table.
    drawGlyph(cr, g, r * 0.62, spell == "superarmor" ? grey(0.95) : kWhite, 2);
}

} // namespace artgen
