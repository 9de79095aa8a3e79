// The commander scenes: each commander at home in the domain they lead, a first picture by day
// (or lamplight) and a second one at night, with a few props of their story.
#include "Families.h"
#include "Palette.h"
#include "Scenery.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// The props below are placed with plain pixel numbers for this size. The lighthouse beam and the
// lantern rope end at x = 1200, for instance, so a new size means moving them by hand.
constexpr int kW = 1200, kH = 900; // 4:3, fitted to the screen by the player

// A value is drawn by its case in drawProp. That switch has no default, so a value added here
// without a case draws nothing.
enum class Prop
{
    drum,
    campfire,
    spyglass,
    shootingStars,
    flyerParked,
    flyerAloft,
    modelTower,
    modelTowerLit,
    wheel,
    lighthouse,
    lanterns,
    skyLantern,
    anvil,
    ironBird,
    telescope,
    meteors
};

// One commander's pair of pictures. Picture 1 takes first and nightFirst with the "normal" face;
// picture 2 takes second, nightSecond and secondEmotion.
struct Scene
{
    // Also the stem of the file names and part of the random seed, so renaming an id changes both.
    const char* commander;
    // Chooses the biome and seeds the landscape, so both pictures of a commander are drawn from
    // the same landscape inputs.
    const char* domain;
    Prop first, second;
    const char* secondEmotion;
    bool nightFirst, nightSecond;
};

// Filled by position, so a row must follow the field order of Scene. A row yields three files in
// drawScenes, and the inventory test lists these same eight ids.
const Scene kScenes[] = {
    {"h1", "jungle", Prop::drum, Prop::campfire, "happy", false, true},
    {"l1", "desert", Prop::spyglass, Prop::shootingStars, "happy", false, true},
    {"l3", "toxic", Prop::flyerParked, Prop::flyerAloft, "happy", false, false},
    {"l2", "tech", Prop::modelTower, Prop::modelTowerLit, "happy", true, true},
    {"h4", "sea", Prop::wheel, Prop::lighthouse, "happy", false, true},
    {"h2", "oriental", Prop::lanterns, Prop::skyLantern, "happy", true, true},
    {"h3", "industrial", Prop::anvil, Prop::ironBird, "shy", false, true},
    {"l4", "space", Prop::telescope, Prop::meteors, "happy", false, true},
};

const Rgb kWood{0.55, 0.36, 0.2, 1}, kBrass{0.85, 0.68, 0.3, 1}, kIron{0.42, 0.44, 0.48, 1};

// Lays a dark blue veil over what is already painted, leaving 38 % of its colour, then scatters
// stars. It has to run after the landscape and before the prop and the commander, which would
// otherwise be darkened too.
void night(cairo_t* cr, engine::Random& rnd)
{
    cairo_set_source_rgba(cr, 0.03, 0.05, 0.18, 0.62);
    cairo_paint(cr);
    // One draw per call's arguments (compilers order those differently), last value first.
    for (int i = 0; i < 120; ++i) {
        // Initialisers in one declaration run left to right, so a star takes alpha, radius, y and
        // then x from the generator. The 120 stars use 480 draws before drawProp gets the same
        // generator; changing that number moves the random props of night pictures.
        const double a = 0.5 + 0.5 * rnd.next(), r = 0.8 + rnd.next() * 2, y = rnd.next() * kH * 0.45;
        circle(cr, rnd.next() * kW, y, r, grey(1, a), 0);
    }
}

// The point (x, y) is the middle of the flame's base and the tip is 120 * s above it: the campfire
// at y = 830 with s = 1.4 reaches up to 662. The glow comes first so that it stays behind the
// flame.
void flame(cairo_t* cr, double x, double y, double s)
{
    glow(cr, x, y - 30 * s, 160 * s, withAlpha(fire(), 0.55));
    cairo_move_to(cr, x - 40 * s, y);
    cairo_curve_to(cr, x - 50 * s, y - 60 * s, x - 5 * s, y - 70 * s, x, y - 120 * s);
    cairo_curve_to(cr, x + 10 * s, y - 70 * s, x + 50 * s, y - 60 * s, x + 40 * s, y);
    cairo_close_path(cr);
    fillInk(cr, fire(), 3);
    pathEllipse(cr, x, y - 25 * s, 16 * s, 28 * s);
    fillOnly(cr, fireCore());
}

// Translate, rotate and scale are applied in this order so the flyer turns about its own middle.
// The y axis points down, so a negative tilt lifts the nose, which is at the right: -14 makes it
// climb.
void flyer(cairo_t* cr, double x, double y, double s, double tiltDeg)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tiltDeg * M_PI / 180);
    cairo_scale(cr, s, s);
    // The wing goes first so that the body drawn next covers its root.
    polygon(cr, {{-20, -6}, {60, -30}, {80, -22}, {0, 8}}, rgb255(206, 247, 249), 4); // wing
    pathEllipse(cr, 0, 0, 90, 22);
    fillInk(cr, rgb255(120, 200, 210), 4);
    circle(cr, 30, -8, 12, {0.7, 0.9, 1, 1}, 3);
    polygon(cr, {{-85, -5}, {-110, -40}, {-95, -40}, {-70, -8}}, rgb255(120, 200, 210), 4); // tail
    line(cr, 92, -24, 92, 24, kInk, 5);                                                     // propeller
    cairo_restore(cr);
}

// Here y is the top of the workbench: tower and lamp stand upward from it and the legs go 160
// down. With lit the tower shines and the lamp is dark; without it the lamp gives the light.
void modelTower(cairo_t* cr, double x, double y, bool lit)
{
    roundRect(cr, x - 170, y, 340, 24, 6, kWood, 4); // the workbench
    line(cr, x - 150, y + 24, x - 150, y + 160, kInk, 10);
    line(cr, x + 150, y + 24, x + 150, y + 160, kInk, 10);
    // Painted before the tower so the light surrounds it instead of veiling it.
    if (lit) glow(cr, x, y - 70, 220, {0.5, 0.85, 1, 0.6});
    polygon(cr, {{x - 36, y}, {x - 24, y - 90}, {x + 24, y - 90}, {x + 36, y}}, grey(lit ? 0.75 : 0.5), 4);
    circle(cr, x, y - 110, 26, lit ? Rgb{0.6, 0.95, 1, 1} : grey(0.35), 4);
    roundRect(cr, x + 70, y - 130, 16, 130, 6, grey(0.3), 3); // the lamp
    polygon(cr, {{x + 78, y - 130}, {x + 40, y - 160}, {x + 120, y - 160}}, kBrass, 3);
    if (!lit) glow(cr, x + 80, y - 150, 120, withAlpha(fire(), 0.35));
}

// The point (x, y) is the middle of the body, and the two caps reach 40 * s above and below it.
// Whoever hangs a lantern on something must add that distance.
void lantern(cairo_t* cr, double x, double y, double s, Rgb c)
{
    glow(cr, x, y, 70 * s, withAlpha(c, 0.5));
    pathEllipse(cr, x, y, 26 * s, 34 * s);
    fillInk(cr, c, 3);
    roundRect(cr, x - 12 * s, y - 40 * s, 24 * s, 8 * s, 2, grey(0.2), 2);
    roundRect(cr, x - 12 * s, y + 32 * s, 24 * s, 8 * s, 2, grey(0.2), 2);
}

// The bright head is at (x, y) and the tail runs back to the left and upward, so the star falls to
// the right. A length of 180 puts the tail's end 81 pixels higher than the head.
void streak(cairo_t* cr, double x, double y, double len)
{
    // The gradient has the same end points as the line, so the tail fades to nothing exactly where
    // the stroke ends.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x - len, y - len * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len, y - len * 0.45);
    cairo_stroke(cr);
    // The context holds its own reference to the pattern while it is the source, so this releases
    // just the one taken at creation.
    cairo_pattern_destroy(p);
    circle(cr, x, y, 4, kWhite, 0);
}

// The point (x, y) is the near end, about which the tube turns; a negative angle raises the far
// end. With length 260 and angle -30 the far end is near (385, 630).
void tube(cairo_t* cr, double x, double y, double len, double angleDeg, Rgb c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    roundRect(cr, 0, -16, len, 32, 8, c, 4);
    // The wider end piece overlaps the tube by 20 and sticks out 10 beyond len.
    roundRect(cr, len - 20, -22, 30, 44, 8, shade(c, 0.8), 4);
    cairo_restore(cr);
}

// Draws in absolute picture pixels, mostly on the left because the commander is painted afterwards
// at the right. Just the shooting stars, sky lanterns and meteors draw from rnd.
void drawProp(cairo_t* cr, Prop prop, engine::Random& rnd)
{
    switch (prop) {
    case Prop::drum:
        ellipse(cr, 300, 820, 150, 40, shade(kWood, 0.8), 4);
        roundRect(cr, 150, 640, 300, 180, 20, kWood, 5);
        ellipse(cr, 300, 640, 150, 40, rgb255(235, 220, 180), 5);
        for (int i = 0; i < 6; ++i) line(cr, 170 + i * 52, 660, 190 + i * 52, 810, shade(kWood, 0.6), 5);
        break;
    case Prop::campfire:
        // The sign i mirrors the log: one runs from (390, 860) to (210, 800), the other from (210,
        // 860) to (390, 800), so they cross under the flame.
        for (int i = -1; i <= 1; i += 2) line(cr, 300 - 90 * i, 860, 300 + 90 * i, 800, kWood, 22);
        flame(cr, 300, 830, 1.4);
        break;
    case Prop::spyglass:
        tube(cr, 160, 760, 260, -30, kBrass);
        line(cr, 180, 770, 140, 880, kInk, 8);
        line(cr, 180, 770, 230, 880, kInk, 8);
        break;
    case Prop::shootingStars:
        for (int i = 0; i < 4; ++i) {
            // Taken into a variable first because C++ leaves the order of argument evaluation
            // open; two draws inside one call could swap between compilers and change the picture.
            const double y = 100 + 80 * rnd.next();
            streak(cr, 250 + 160 * i + 60 * rnd.next(), y, 180);
        }
        tube(cr, 160, 760, 260, -50, kBrass);
        break;
    case Prop::flyerParked:
        flyer(cr, 330, 760, 1.6, 0);
        break;
    case Prop::flyerAloft:
        flyer(cr, 340, 260, 1.3, -14);
        for (int i = 0; i < 3; ++i)
            ellipse(cr, 120 + 300 * i, 520 + 40 * i, 140, 36, {0.75, 0.92, 0.6, 0.75}, 0); // the fog below
        break;
    case Prop::modelTower:
        modelTower(cr, 330, 690, false);
        break;
    case Prop::modelTowerLit:
        modelTower(cr, 330, 690, true);
        break;
    case Prop::wheel:
        cairo_save(cr);
        cairo_translate(cr, 320, 700);
        // Eight spokes, 45 degrees apart. They are 170 long and the rim's radius is 130, so the
        // outer 40 pixels serve as handles.
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            line(cr, 0, 0, 170 * std::cos(a), 170 * std::sin(a), kWood, 14);
        }
        // The same circle is stroked twice, ink 26 wide and then wood 18 wide, which leaves a 4
        // pixel outline on both sides of the rim.
        cairo_arc(cr, 0, 0, 130, 0, 2 * M_PI);
        strokeOnly(cr, kInk, 26);
        cairo_arc(cr, 0, 0, 130, 0, 2 * M_PI);
        strokeOnly(cr, kWood, 18);
        circle(cr, 0, 0, 30, kBrass, 4);
        cairo_restore(cr);
        break;
    case Prop::lighthouse:
        polygon(cr, {{190, 560}, {205, 300}, {255, 300}, {270, 560}}, kWhite, 4);
        for (int i = 0; i < 3; ++i)
            polygon(cr, {{198, 370 + 70 * i}, {262, 370 + 70 * i}, {264, 400 + 70 * i}, {196, 400 + 70 * i}},
                    rgb255(220, 70, 70), 0);
        roundRect(cr, 200, 262, 60, 40, 6, {1, 0.9, 0.5, 1}, 4);
        // The beam is a translucent triangle from the lamp to the right edge. The commander is
        // painted later and therefore stands in front of it.
        polygon(cr, {{230, 282}, {1200, 120}, {1200, 330}}, {1, 0.95, 0.6, 0.25}, 0);
        glow(cr, 230, 282, 90, withAlpha(fireCore(), 0.8));
        break;
    case Prop::lanterns:
        cairo_move_to(cr, 0, 120);
        cairo_curve_to(cr, 300, 260, 900, 260, 1200, 120);
        strokeOnly(cr, kInk, 4);
        // The lanterns hang at eighths of the width, leaving the rope's ends free. Their y follows
        // a parabola close to the rope's curve: at i = 4, t is 0.5, x is 600 and y is 234, and
        // adding 40 puts the lantern's upper cap there.
        for (int i = 1; i <= 7; ++i) {
            const double t = i / 8.0, x = kW * t, y = 120 + 4 * 120 * t * (1 - t) * 0.95;
            lantern(cr, x, y + 40, 1, i % 2 ? rgb255(240, 80, 60) : rgb255(255, 200, 60));
        }
        break;
    case Prop::skyLantern:
        for (int i = 0; i < 5; ++i) {
            const double y = 120 + 160 * rnd.next();
            lantern(cr, 150 + 230 * i + 40 * rnd.next(), y, 0.6, rgb255(255, 190, 80));
        }
        // The large near lantern comes after the small ones so that it covers them where they
        // meet.
        lantern(cr, 330, 430, 1.6, rgb255(255, 170, 70));
        break;
    case Prop::anvil:
        polygon(cr, {{170, 700}, {470, 700}, {430, 740}, {210, 740}}, kIron, 5);
        polygon(cr, {{230, 740}, {410, 740}, {380, 860}, {260, 860}}, shade(kIron, 0.8), 5);
        polygon(cr, {{470, 700}, {540, 690}, {470, 720}}, kIron, 4);
        roundRect(cr, 290, 660, 60, 40, 8, {1, 0.55, 0.2, 1}, 3); // the glowing piece
        glow(cr, 320, 680, 120, withAlpha(fire(), 0.6));
        break;
    // The fire's glow lies at the back and both wings come before the body, which hides their
    // lower edges.
    case Prop::ironBird:
        glow(cr, 330, 620, 200, withAlpha(fire(), 0.55));
        polygon(cr, {{250, 640}, {330, 560}, {350, 620}}, kIron, 4);
        polygon(cr, {{410, 640}, {330, 560}, {320, 620}}, shade(kIron, 1.2), 4);
        pathEllipse(cr, 330, 640, 80, 30);
        fillInk(cr, kIron, 4);
        polygon(cr, {{405, 632}, {440, 640}, {405, 648}}, kBrass, 3);
        circle(cr, 385, 632, 6, kWhite, 2);
        break;
    case Prop::telescope:
        tube(cr, 200, 720, 300, -35, grey(0.85));
        line(cr, 230, 730, 180, 880, kInk, 8);
        line(cr, 230, 730, 290, 880, kInk, 8);
        break;
    case Prop::meteors:
        for (int i = 0; i < 7; ++i) {
            const double y = 80 + 200 * rnd.next();
            streak(cr, 200 + 140 * i + 50 * rnd.next(), y, 150);
        }
        tube(cr, 200, 720, 300, -45, grey(0.85));
        break;
    }
}

// The commander from the waist up, standing at the picture's right.
void commander(cairo_t* cr, const std::string& id, const std::string& emotion)
{
    // The shift keeps the portrait's column 300 at x = 864 and its row 900 on the bottom edge for
    // whatever s is; at 0.85 the portrait's origin falls on (609, 135).
    constexpr double s = 0.85;
    cairo_save(cr);
    cairo_translate(cr, kW * 0.72 - 300 * s, kH - 900 * s);
    cairo_scale(cr, s, s);
    drawCommanderPortrait(cr, id, emotion);
    cairo_restore(cr);
}

// Paints from back to front: landscape, night, prop, commander, frame. A picture number other than
// 1 is treated as the second.
void scenePicture(Canvas& c, const Scene& scene, int picture)
{
    cairo_t* cr = c.cr();
    const std::string name = std::string(scene.commander) + "_" + std::to_string(picture);
    // The seed comes from a name such as "h1_2", so the two pictures of one commander are seeded
    // apart.
    engine::Random rnd(seedOf(name));
    drawLandscape(cr, kW, kH, biomeOf(scene.domain), seedOf(scene.domain));
    if (picture == 1 ? scene.nightFirst : scene.nightSecond) night(cr, rnd);
    drawProp(cr, picture == 1 ? scene.first : scene.second, rnd);
    commander(cr, scene.commander, picture == 1 ? "normal" : scene.secondEmotion);
    // A soft frame, so the picture reads as an illustration over the backdrop.
    cairo_rectangle(cr, 0, 0, kW, kH);
    // A stroke is centred on its path, so half of the 12 pixels falls outside the canvas and 6
    // remain visible.
    strokeOnly(cr, withAlpha(kInk, 0.8), 12);
}

} // namespace

// For "h1" this writes h1_1_1.png, h1_1_2.png and the thumbnail h1_1.png, then the three shared
// images. ArtInventoryTest looks for exactly these names.
void drawScenes(Output& out)
{
    for (const Scene& scene : kScenes) {
        const std::string base = std::string("scenes/") + scene.commander + "_1";
        for (int picture = 1; picture <= 2; ++picture) {
            Canvas c(kW, kH);
            scenePicture(c, scene, picture);
            out.png(base + "_" + std::to_string(picture) + ".png", c);
            // The same canvas is written again at full size under the shorter name; nothing is
            // scaled here.
            if (picture == 1) out.png(base + ".png", c); // the card's thumbnail
        }
    }
    {
        // Behind a picture series: deep blue with a soft light in the middle.
        Canvas c(1600, 900);
        // The corners are about 918 pixels from the centre, just past the outer radius of 900, and
        // there the gradient keeps its last colour.
        cairo_pattern_t* p = cairo_pattern_create_radial(800, 450, 50, 800, 450, 900);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.2, 0.32);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.04, 0.08);
        cairo_set_source(c.cr(), p);
        cairo_paint(c.cr());
        cairo_pattern_destroy(p);
        out.png("scenes/bg.png", c);
    }
    {
        // The thumbnail mask: white shows, black hides.
        Canvas c(80, 60);
        // The whole canvas is painted black first because the hidden part has to be opaque black,
        // not transparent. A border of 2 pixels stays black around the white shape.
        cairo_set_source_rgb(c.cr(), 0, 0, 0);
        cairo_paint(c.cr());
        pathRoundRect(c.cr(), 2, 2, 76, 56, 8);
        fillOnly(c.cr(), kWhite);
        out.png("scenes/4x3.png", c);
    }
    {
        Canvas c(128, 128);
        cairo_t* cr = c.cr();
        // With y pointing down, the arc from pi to 2 pi passes over the top. It is stroked in ink
        // and then in thinner grey for an outline, and the body drawn next covers its open ends.
        cairo_arc(cr, 64, 52, 30, M_PI, 2 * M_PI);
        strokeOnly(cr, kInk, 20);
        cairo_arc(cr, 64, 52, 30, M_PI, 2 * M_PI);
        strokeOnly(cr, grey(0.75), 12);
        roundRect(cr, 22, 52, 84, 64, 12, kBrass, 5);
        circle(cr, 64, 78, 9, kInk, 0);
        line(cr, 64, 80, 64, 100, kInk, 7);
        out.png("scenes/lock.png", c);
    }
}

} // namespace artgen
