/*
 * Paints the flag pictures: one 200 x 140 banner for each row of a table, four small language
 * flags and one chat bubble. The entry point walks the table and the language list, and each
 * picture gets a canvas of its own, so clips and transforms left behind by one drawing never reach
 * the next. A banner is built from the back to the front: field, bands, disc, then emblem. The
 * finished canvas goes to Output under a path made from the row's or language's id.
 */
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Place.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// The id becomes the file name, so two rows with the same id would write the same path. The emblem
// is either a shape that emblem() draws itself or a name it hands on to drawGlyph.
struct FlagLook
{
    const char* id;
    Rgb colour;
    const char* emblem;
    bool heavy;
};

// Commander colours for l1..h4; alien violet, doom red, and the grey of the random flag.
const FlagLook kFlags[] = {
    {"l1", rgb255(203, 176, 232), "star", false}, {"l2", rgb255(255, 101, 41), "chevrons", false},
    {"l3", rgb255(206, 247, 249), "bolt", false}, {"l4", rgb255(255, 145, 185), "wing", false},
    {"l5", rgb255(221, 86, 250), "eye", false},   {"h1", rgb255(127, 139, 196), "shield", true},
    {"h2", rgb255(245, 227, 179), "cog", true},   {"h3", rgb255(164, 225, 232), "crosshair", true},
    {"h4", rgb255(252, 145, 213), "burst", true}, {"h5", rgb255(255, 0, 0), "skull", true},
    {"rnd", grey(0.6), "question", false},
};

void emblem(cairo_t* cr, const std::string& e, double r)
{
    if (e == "chevrons") {
        for (int i = 0; i < 2; ++i) {
            // For r = 32 the two chevrons sit at y = -16 and 6.4. Each arm is 0.35 r thick and the
            // step is 0.7 r, which leaves a gap as wide as an arm; together they run from -25.6 to
            // 30.4 and stay within r.
            const double y = -r * 0.5 + i * r * 0.7;
            polygon(cr,
                    {{-r * 0.8, y + r * 0.4},
                     {0, y - r * 0.3},
                     {r * 0.8, y + r * 0.4},
                     {r * 0.8, y + r * 0.75},
                     {0, y + r * 0.05},
                     {-r * 0.8, y + r * 0.75}},
                    kWhite, 3);
        }
        return;
    }
    if (e == "eye") {
        cairo_move_to(cr, -r, 0);
        // The control points lie 0.8 r off the axis, but a cubic curve reaches only three quarters
        // of that, so the lids peak at 0.6 r.
        cairo_curve_to(cr, -r * 0.4, -r * 0.8, r * 0.4, -r * 0.8, r, 0);
        cairo_curve_to(cr, r * 0.4, r * 0.8, -r * 0.4, r * 0.8, -r, 0);
        cairo_close_path(cr);
        fillInk(cr, kWhite, 3);
        ellipse(cr, 0, 0, r * 0.18, r * 0.42, kInk, 0);
        return;
    }
    drawGlyph(cr, e, r, kWhite, 3);
}

void flag(Output& out, const FlagLook& f)
{
    const int w = 200, h = 140;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Rgb field = shade(f.colour, 0.5), band = f.colour;
    // A banner with a swallow-tail cut for the light families, a straight one for the heavy.
    if (f.heavy) {
        pathRoundRect(cr, 6, 6, w - 12, h - 12, 10);
    } else {
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, w - 6, 6);
        cairo_line_to(cr, w - 34, h / 2.0);
        cairo_line_to(cr, w - 6, h - 6);
        cairo_line_to(cr, 6, h - 6);
        cairo_close_path(cr);
    }
    fillInk(cr, field, 5);
    cairo_save(cr);
    if (f.heavy) {
        pathRoundRect(cr, 6, 6, w - 12, h - 12, 10);
        cairo_clip(cr);
        // Both side bands go into one path, from x = 6 to 40 and from 160 to 194, and the clip
        // rounds their outer corners.
        cairo_rectangle(cr, 6, 6, 34, h - 12);
        cairo_rectangle(cr, w - 40, 6, 34, h - 12);
    } else {
        cairo_rectangle(cr, 6, 6, w - 12, h - 12);
        cairo_clip(cr);
        polygon(cr, {{6, h - 40.0}, {60, h - 6.0}, {6, h - 6.0}}, band, 0);
        cairo_rectangle(cr, 6, 6, w - 12, 16);
    }
    // Fills what the branch above left in the path: the two side bands of a heavy flag or the top
    // stripe of a light one.
    fillOnly(cr, band);
    cairo_restore(cr);
    // The tail's cut reaches in to x = 166, so at half height a light banner spans 6 to 166;
    // moving the centre from 100 to 88 keeps the disc near the middle of what is left.
    cairo_translate(cr, f.heavy ? w / 2.0 : w / 2.0 - 12, h / 2.0);
    circle(cr, 0, 0, 44, shade(f.colour, 0.3), 4);
    emblem(cr, f.emblem, 32);
    out.png(std::string("image/flags/") + f.id + ".png", c);
}

// An id without a branch of its own gets the white, blue and red stripes, which is how "ru" is
// drawn.
void languageFlag(Output& out, const std::string& id)
{
    // Drawn on a 160 x 100 grid and shrunk, so that at half the GUI scale the flags of the menu's
    // row (30 units apart times that scale) stand side by side.
    const int w = 160, h = 100;
    // Gives a canvas of 56 x 35 pixels; the scale below lets all the drawing code keep to the 160
    // x 100 grid.
    const double shrink = 0.35;
    Canvas c(static_cast<int>(w * shrink), static_cast<int>(h * shrink));
    cairo_t* cr = c.cr();
    cairo_scale(cr, shrink, shrink);
    pathRoundRect(cr, 4, 4, w - 8, h - 8, 8);
    cairo_save(cr);
    // The clip keeps the rounded path current, and the first fillOnly of each branch relies on
    // that to paint the whole background.
    cairo_clip_preserve(cr);
    const Rgb red{0.85, 0.15, 0.2, 1}, blue{0.1, 0.25, 0.6, 1};
    if (id == "en") {
        fillOnly(cr, blue);
        // The order makes the pattern: white diagonals, red ones on top, then the white upright
        // cross over both and the red cross last.
        line(cr, 0, 0, w, h, kWhite, 22);
        line(cr, w, 0, 0, h, kWhite, 22);
        line(cr, 0, 0, w, h, red, 7);
        line(cr, w, 0, 0, h, red, 7);
        line(cr, w / 2.0, 0, w / 2.0, h, kWhite, 30);
        line(cr, 0, h / 2.0, w, h / 2.0, kWhite, 30);
        line(cr, w / 2.0, 0, w / 2.0, h, red, 16);
        line(cr, 0, h / 2.0, w, h / 2.0, red, 16);
    } else if (id == "ko") {
        fillOnly(cr, kWhite);
        // With y pointing down, the angles from pi to 2 pi give the upper half. The two circles of
        // half the radius then push red into the lower half and blue into the upper one, which
        // bends the dividing line into an S.
        cairo_arc(cr, w / 2.0, h / 2.0, 24, M_PI, 2 * M_PI);
        fillOnly(cr, red);
        cairo_arc(cr, w / 2.0, h / 2.0, 24, 0, M_PI);
        fillOnly(cr, blue);
        circle(cr, w / 2.0 - 12, h / 2.0, 12, red, 0);
        circle(cr, w / 2.0 + 12, h / 2.0, 12, blue, 0);
        for (int q = 0; q < 4; ++q) {
            const double x = q % 2 ? w - 30 : 30, y = q < 2 ? 24 : h - 24;
            for (int b = 0; b < 3; ++b) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                // Corners 0 and 3 lie opposite each other and share one tilt, the other two the
                // reverse. Save and restore around each bar stop the rotations from adding up.
                cairo_rotate(cr, (q == 0 || q == 3) ? -0.6 : 0.6);
                roundRect(cr, -12, -8 + b * 6, 24, 3.5, 1, kInk, 0);
                cairo_restore(cr);
            }
        }
    } else if (id == "jp") {
        fillOnly(cr, kWhite);
        circle(cr, w / 2.0, h / 2.0, 28, red, 0);
    } else {
        fillOnly(cr, kWhite);
        cairo_rectangle(cr, 0, h / 3.0, w, h / 3.0);
        fillOnly(cr, {0.1, 0.3, 0.7, 1});
        cairo_rectangle(cr, 0, 2 * h / 3.0, w, h / 3.0);
        fillOnly(cr, red);
    }
    // The clip has to go before the border is stroked, or it would cut off the outer half of the
    // line.
    cairo_restore(cr);
    pathRoundRect(cr, 4, 4, w - 8, h - 8, 8);
    strokeOnly(cr, kInk, 4);
    out.png("gfx/langs/lang_" + id + ".png", c);
}

} // namespace

void drawFlags(Output& out)
{
    for (const auto& f : kFlags) flag(out, f);
    for (const char* id : {"en", "ko", "jp", "ru"}) languageFlag(out, id);
    // The community link: a plain chat bubble (the file name follows the configured label).
    Canvas c(72, 72);
    cairo_t* cr = c.cr();
    roundRect(cr, 6, 8, 60, 44, 16, {0.4, 0.45, 0.95, 1}, 3.5);
    // The tail's upper edge lies inside the bubble, which ends at y = 52, so the fill covers the
    // bubble's outline there and the two shapes join.
    polygon(cr, {{20, 48}, {16, 64}, {34, 50}}, {0.4, 0.45, 0.95, 1}, 0);
    for (int i = 0; i < 3; ++i) circle(cr, 22 + i * 14, 30, 4.5, kWhite, 0);
    out.png("gfx/stores/discord.png", c);
}

} // namespace artgen
