/*
 * Draws the loot boxes in five tiers, each with one bottom and two lids, one marked with a coin
 * and one with a gem. Bottom and lid are separate canvases with the origin in the middle, and both
 * take their colours from the same tier entry.
 */
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Place.h"

#include <string>

namespace artgen {

namespace {

// The body colour also gives the darker rims through shade; trim is used for the straps, the lock
// plate and the studs.
struct Tier
{
    Rgb body, trim;
};

// Wood, iron, silver, gold, royal: bigger boxes look richer.
const Tier kTiers[] = {{{0.62, 0.4, 0.22, 1}, {0.45, 0.45, 0.48, 1}},
                       {{0.45, 0.5, 0.56, 1}, {0.75, 0.55, 0.25, 1}},
                       {{0.35, 0.55, 0.75, 1}, {0.85, 0.88, 0.92, 1}},
                       {{0.7, 0.2, 0.2, 1}, {1.0, 0.8, 0.25, 1}},
                       {{0.45, 0.2, 0.65, 1}, {1.0, 0.85, 0.3, 1}}};

void bottom(cairo_t* cr, const Tier& t, int tier)
{
    pathEllipse(cr, 0, 44, 70, 8);
    fillOnly(cr, grey(0, 0.3));
    roundRect(cr, -66, -46, 132, 88, 10, t.body, 4);
    roundRect(cr, -66, -46, 132, 16, 6, shade(t.body, 0.75), 4);
    // The straps are 12 wide, so these left edges give mirrored spans of -50 to -38 and 38 to 50.
    for (int x : {-50, 38}) roundRect(cr, x, -46, 12, 88, 3, t.trim, 3);
    roundRect(cr, -16, -40, 32, 30, 5, t.trim, 3);
    circle(cr, 0, -27, 5, kInk, 0);
    // One stud per tier, filling from the left: tier 1 has one at x = -24, and tier 5 ends at 24.
    for (int i = 0; i < tier; ++i) circle(cr, -24 + i * 12, 24, 4, t.trim, 2);
}

void lid(cairo_t* cr, const Tier& t, bool diamonds)
{
    cairo_move_to(cr, -70, 30);
    cairo_line_to(cr, -70, 0);
    cairo_curve_to(cr, -70, -40, 70, -40, 70, 0);
    cairo_line_to(cr, 70, 30);
    cairo_close_path(cr);
    fillInk(cr, t.body, 4);
    cairo_move_to(cr, -56, -6);
    cairo_curve_to(cr, -50, -26, 10, -30, 30, -26);
    cairo_curve_to(cr, 0, -22, -40, -16, -56, -6);
    fillOnly(cr, withAlpha(kWhite, 0.3));
    for (int x : {-54, 42}) roundRect(cr, x, -20, 12, 50, 3, t.trim, 3);
    // Drawn after the straps so that the rim covers their lower ends.
    roundRect(cr, -72, 22, 144, 12, 4, shade(t.body, 0.7), 4);
    cairo_save(cr);
    cairo_translate(cr, 0, 2);
    if (diamonds)
        drawGlyph(cr, "gem", 17, kWhite, 3);
    else
        drawGlyph(cr, "coin", 17, kWhite, 3);
    cairo_restore(cr);
}

} // namespace

void drawLootboxes(Output& out)
{
    for (int i = 1; i <= 5; ++i) {
        // Tiers count from 1 in the file names and in the studs, but from 0 in the table.
        const Tier& t = kTiers[i - 1];
        Canvas b(150, 100);
        centre(b);
        bottom(b.cr(), t, i);
        out.png("image/lootboxes/gold" + std::to_string(i) + "bot.png", b);
        for (bool diamonds : {false, true}) {
            Canvas l(160, 76);
            centre(l);
            cairo_translate(l.cr(), 0, 2);
            lid(l.cr(), t, diamonds);
            out.png(std::string("image/lootboxes/") + (diamonds ? "diamonds" : "gold") + std::to_string(i) +
                        "top.png",
                    l);
        }
    }
}

} // namespace artgen
