/*
 * Holds the colour set of each map domain and draws the small scenery that stands in it. A domain
 * name is looked up once to get a biome, and the biome's id then selects the shapes while its
 * colours tint some of them. Items stand on the point (x, y) and grow upwards, towards smaller y,
 * with s scaling their measures. Variety comes from the caller's random generator, so the order
 * and number of draws decide the picture. Names can be hashed into repeatable seeds.
 */
#include "Scenery.h"

#include "Palette.h"

#include <cmath>
#include <map>

namespace artgen {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each entry repeats its key as the id, and the two must agree because
// drawSceneryItem chooses by id. An unknown domain gets the "default" entry, which must therefore
// stay in the table.
const Biome& biomeOf(const std::string& domain)
{
    static const std::map<std::string, Biome> biomes = {
        {"jungle",
         {"jungle", rgb255(120, 200, 170), rgb255(215, 240, 200), rgb255(70, 140, 90), rgb255(60, 150, 70),
          rgb255(96, 170, 80), rgb255(176, 150, 100), rgb255(40, 110, 50)}},
        {"toxic",
         {"toxic", rgb255(150, 170, 90), rgb255(220, 230, 150), rgb255(90, 100, 70), rgb255(100, 115, 70),
          rgb255(125, 135, 85), rgb255(150, 140, 110), rgb255(150, 255, 60)}},
        {"desert",
         {"desert", rgb255(240, 170, 90), rgb255(255, 230, 170), rgb255(200, 140, 80), rgb255(225, 170, 100),
          rgb255(236, 196, 128), rgb255(170, 120, 80), rgb255(90, 150, 70)}},
        {"tech",
         {"tech", rgb255(20, 40, 90), rgb255(70, 120, 190), rgb255(40, 60, 100), rgb255(60, 75, 110),
          rgb255(78, 92, 122), rgb255(45, 55, 75), rgb255(80, 220, 255)}},
        {"sea",
         {"sea", rgb255(110, 180, 240), rgb255(220, 240, 255), rgb255(40, 110, 180), rgb255(50, 130, 200),
          rgb255(70, 150, 210), rgb255(225, 205, 150), rgb255(240, 220, 160)}},
        {"oriental",
         {"oriental", rgb255(250, 170, 150), rgb255(255, 230, 200), rgb255(150, 100, 140),
          rgb255(120, 150, 90), rgb255(140, 170, 100), rgb255(190, 160, 120), rgb255(220, 60, 50)}},
        {"industrial",
         {"industrial", rgb255(120, 100, 90), rgb255(210, 180, 150), rgb255(90, 75, 70), rgb255(110, 90, 80),
          rgb255(130, 110, 95), rgb255(70, 65, 65), rgb255(255, 150, 40)}},
        {"space",
         {"space", rgb255(5, 5, 20), rgb255(30, 30, 70), rgb255(70, 70, 90), rgb255(100, 100, 115),
          rgb255(125, 125, 140), rgb255(80, 80, 95), rgb255(200, 220, 255)}},
        {"doom",
         {"doom", rgb255(60, 10, 10), rgb255(180, 50, 30), rgb255(50, 20, 20), rgb255(70, 30, 25),
          rgb255(90, 40, 32), rgb255(40, 25, 25), rgb255(255, 120, 30)}},
        {"alien",
         {"alien", rgb255(60, 20, 90), rgb255(200, 110, 220), rgb255(90, 40, 120), rgb255(120, 60, 140),
          rgb255(140, 80, 160), rgb255(80, 50, 100), rgb255(120, 255, 220)}},
        {"default",
         {"default", rgb255(90, 110, 130), rgb255(190, 200, 210), rgb255(80, 90, 100), rgb255(100, 110, 115),
          rgb255(120, 128, 130), rgb255(90, 90, 95), rgb255(200, 210, 220)}},
    };
    const auto it = biomes.find(domain);
    return it == biomes.end() ? biomes.at("default") : it->second;
}

void groundPatch(cairo_t* cr, double x, double y, double r, Rgb c)
{
    // The height is 0.55 of the width, so the patch looks like a circle lying on the ground: an r
    // of 100 gives 100 by 55.
    pathEllipse(cr, x, y, r, r * 0.55);
    fillOnly(cr, c);
}

namespace {

void tree(cairo_t* cr, double x, double y, double s, Rgb leaf)
{
    // Painted from back to front: shadow, trunk, two darker side crowns, the main crown, then its
    // highlight. The crowns must follow the trunk to cover its top end.
    pathEllipse(cr, x, y, 18 * s, 6 * s);
    fillOnly(cr, grey(0, 0.2));
    roundRect(cr, x - 4 * s, y - 30 * s, 8 * s, 30 * s, 2 * s, rgb255(110, 75, 45), 2);
    circle(cr, x - 12 * s, y - 38 * s, 16 * s, shade(leaf, 0.85), 2.5);
    circle(cr, x + 12 * s, y - 40 * s, 15 * s, shade(leaf, 0.9), 2.5);
    circle(cr, x, y - 55 * s, 18 * s, leaf, 2.5);
    circle(cr, x - 5 * s, y - 60 * s, 7 * s, withAlpha(shade(leaf, 1.35), 0.8), 0);
}

void rock(cairo_t* cr, double x, double y, double s, Rgb c)
{
    polygon(cr,
            {{x - 16 * s, y},
             {x - 10 * s, y - 14 * s},
             {x + 4 * s, y - 18 * s},
             {x + 16 * s, y - 6 * s},
             {x + 14 * s, y}},
            c, 2.5);
    // The lighter facet reuses two corners of the outline, so it meets the upper left edge
    // exactly; change both together.
    polygon(cr, {{x - 10 * s, y - 14 * s}, {x + 4 * s, y - 18 * s}, {x, y - 8 * s}}, shade(c, 1.25), 0);
}

void building(cairo_t* cr, double x, double y, double s, Rgb c, Rgb light, engine::Random& rnd)
{
    // The height is drawn before the width. With s = 1, rolls of 25 and 8 give a building 65 high
    // and 30 wide.
    const double h = (40 + rnd.range(0, 50)) * s, w = (22 + rnd.range(0, 14)) * s;
    roundRect(cr, x - w / 2, y - h, w, h, 3, c, 2.5);
    // The limits keep windows off the walls and the ground. For 65 by 30 at s = 1, rows start 57,
    // 45, 33 and 21 above the ground and columns at -10, -1 and 8 from the centre, so 12 places
    // are tried. Each place takes one random draw, so a building's size also changes what later
    // items receive from the same generator.
    for (double wy = y - h + 8 * s; wy < y - 10 * s; wy += 12 * s)
        for (double wx = x - w / 2 + 5 * s; wx < x + w / 2 - 6 * s; wx += 9 * s)
            if (rnd.next() < 0.6) roundRect(cr, wx, wy, 4 * s, 6 * s, 1, light, 0);
}

} // namespace

// Branches take different numbers of random draws: one for a jungle tree, none for sea or space.
// Adding a draw to a branch shifts everything drawn later from that generator. An id without a
// branch, such as "default", ends as a grey rock.
void drawSceneryItem(cairo_t* cr, const Biome& b, double x, double y, double s, engine::Random& rnd)
{
    const std::string& d = b.id;
    if (d == "jungle") {
        tree(cr, x, y, s, rnd.next() < 0.5 ? rgb255(60, 160, 60) : rgb255(90, 180, 70));
    } else if (d == "toxic") {
        if (rnd.next() < 0.5) {
            ellipse(cr, x, y - 4 * s, 30 * s, 10 * s, b.accent, 2.5);
            for (int i = 0; i < 3; ++i)
                circle(cr, x - 12 * s + i * 12 * s, y - 6 * s, 3 * s, shade(b.accent, 1.4), 1.5);
        } else {
            roundRect(cr, x - 9 * s, y - 24 * s, 18 * s, 24 * s, 3, rgb255(200, 170, 40), 2.5);
            line(cr, x - 9 * s, y - 16 * s, x + 9 * s, y - 16 * s, kInk, 2);
            line(cr, x - 9 * s, y - 8 * s, x + 9 * s, y - 8 * s, kInk, 2);
        }
    } else if (d == "desert") {
        if (rnd.next() < 0.5) {
            roundRect(cr, x - 5 * s, y - 40 * s, 10 * s, 40 * s, 5 * s, b.accent, 2.5);
            roundRect(cr, x - 17 * s, y - 30 * s, 8 * s, 16 * s, 4 * s, b.accent, 2.5);
            // Joins the side arm's centre line, 13 left of the middle, to the stem's left edge at
            // 5.
            line(cr, x - 13 * s, y - 16 * s, x - 5 * s, y - 16 * s, b.accent, 6 * s);
        } else {
            rock(cr, x, y, s, rgb255(180, 120, 80));
        }
    } else if (d == "tech" || d == "industrial") {
        // The id is tested first, so tech takes no draw here and goes straight to a building.
        if (d == "industrial" && rnd.next() < 0.5) {
            roundRect(cr, x - 20 * s, y - 30 * s, 40 * s, 30 * s, 3, rgb255(120, 90, 70), 2.5);
            // The chimney's foot reaches 2 * s below the roof line, so no gap shows between them.
            roundRect(cr, x + 6 * s, y - 62 * s, 9 * s, 34 * s, 2, grey(0.4), 2.5);
            // Puffs drift right and up while growing: sizes 5, 8 and 11 at heights 68, 78 and 88,
            // times s.
            for (int i = 0; i < 3; ++i)
                circle(cr, x + 10 * s + i * 6 * s, y - 68 * s - i * 10 * s, (5 + i * 3) * s, grey(0.7, 0.6),
                       0);
        } else {
            building(cr, x, y, s, d == "tech" ? rgb255(50, 70, 110) : rgb255(110, 90, 80), b.accent, rnd);
        }
    } else if (d == "sea") {
        ellipse(cr, x, y - 3 * s, 34 * s, 10 * s, b.road, 2.5);
        cairo_move_to(cr, x, y - 6 * s);
        cairo_curve_to(cr, x + 4 * s, y - 30 * s, x + 8 * s, y - 40 * s, x + 14 * s, y - 46 * s);
        strokeOnly(cr, rgb255(120, 80, 50), 4 * s);
        for (int i = 0; i < 4; ++i) {
            // Angles run from -0.5 to 2.2, and y grows downwards, so larger sines droop. The added
            // 6 * s puts even the first tip about 1.2 * s below the trunk's top, where all four
            // leaves start.
            const double a = -0.5 + i * 0.9;
            cairo_move_to(cr, x + 14 * s, y - 46 * s);
            cairo_line_to(cr, x + 14 * s + std::cos(a) * 18 * s, y - 46 * s + std::sin(a) * 10 * s + 6 * s);
            strokeOnly(cr, rgb255(60, 150, 60), 5 * s);
        }
    } else if (d == "oriental") {
        if (rnd.next() < 0.5) {
            roundRect(cr, x - 14 * s, y - 30 * s, 28 * s, 30 * s, 2, rgb255(240, 220, 190), 2.5);
            for (int t = 0; t < 2; ++t) {
                const double ty = y - 30 * s - t * 20 * s;
                // The upper roof's eaves are narrower, 22 to each side against 28 for the lower
                // one, while both tops keep 14.
                polygon(cr,
                        {{x - 28 * s + t * 6 * s, ty},
                         {x + 28 * s - t * 6 * s, ty},
                         {x + 14 * s, ty - 12 * s},
                         {x - 14 * s, ty - 12 * s}},
                        b.accent, 2.5);
            }
        } else {
            tree(cr, x, y, s * 0.9, rgb255(255, 170, 200));
        }
    } else if (d == "space") {
        ellipse(cr, x, y - 2 * s, 22 * s, 7 * s, shade(b.near, 0.75), 2);
        // The darker floor lies inside the rim and must be painted after it.
        pathEllipse(cr, x, y - 3 * s, 16 * s, 4 * s);
        fillOnly(cr, shade(b.near, 0.6));
    } else if (d == "doom") {
        if (rnd.next() < 0.5) {
            polygon(cr,
                    {{x - 10 * s, y},
                     {x - 3 * s, y - 44 * s},
                     {x + 2 * s, y - 30 * s},
                     {x + 8 * s, y - 50 * s},
                     {x + 12 * s, y}},
                    rgb255(50, 25, 25), 2.5);
        } else {
            ellipse(cr, x, y - 3 * s, 26 * s, 8 * s, b.accent, 2.5);
            // The hot core is smaller than the pool and set off to the left, leaving a rim of
            // accent colour around it.
            pathEllipse(cr, x - 4 * s, y - 4 * s, 12 * s, 3 * s);
            fillOnly(cr, {1, 0.9, 0.4, 1});
        }
    } else if (d == "alien") {
        if (rnd.next() < 0.5) {
            // The middle spike is 34 high and the outer two 22. Outer tips sit 12 from the centre
            // but their bases 9, so they lean outwards.
            for (int i = -1; i <= 1; ++i)
                polygon(cr,
                        {{x + i * 9 * s - 6 * s, y},
                         {x + i * 12 * s, y - (34 - std::abs(i) * 12) * s},
                         {x + i * 9 * s + 6 * s, y}},
                        i == 0 ? b.accent : shade(b.accent, 0.75), 2.5);
        } else {
            roundRect(cr, x - 3 * s, y - 24 * s, 6 * s, 24 * s, 3, rgb255(230, 220, 240), 2);
            // The cap's flat underside is 2 * s below the stem's top, which hides the joint. The
            // curve peaks at 38.5 * s, short of its control points at 44 * s.
            cairo_move_to(cr, x - 20 * s, y - 22 * s);
            cairo_curve_to(cr, x - 20 * s, y - 44 * s, x + 20 * s, y - 44 * s, x + 20 * s, y - 22 * s);
            cairo_close_path(cr);
            fillInk(cr, rgb255(200, 80, 230), 2.5);
            circle(cr, x - 6 * s, y - 32 * s, 3 * s, b.accent, 0);
        }
    } else {
        rock(cr, x, y, s, grey(0.55));
    }
}

std::uint64_t seedOf(const std::string& name)
{
    std::uint64_t h = 1469598103934665603ULL; // FNV-1a
    // Reading bytes as unsigned keeps non-ASCII names from giving different seeds where plain char
    // is signed. The product wraps modulo 2^64, which is well defined for this type.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return h;
}

} // namespace artgen
