/*
 * Draws the interface icons, most of them a single named glyph in one colour. Every icon goes
 * through one helper that moves the origin to the middle of the canvas, so shapes are given as
 * offsets from the centre. The few that are more than a glyph pass their own drawing callback.
 */
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Place.h"

#include <cmath>
#include <functional>
#include <string>

namespace artgen {

namespace {

void icon(Output& out, const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw)
{
    Canvas c(w, h);
    centre(c);
    draw(c.cr());
    out.png("image/ico/" + name + ".png", c);
}

// The glyph's size is 0.42 of the side: 18.5 for a 44-pixel icon, which leaves about 3.5 pixels on
// each side for the outline.
void glyphIcon(Output& out, const std::string& name, int size, const std::string& glyph, Rgb colour)
{
    icon(out, name, size, size, [&](cairo_t* cr) { drawGlyph(cr, glyph, size * 0.42, colour); });
}

} // namespace

void drawIcons(Output& out)
{
    glyphIcon(out, "gold", 44, "coin", kWhite);
    glyphIcon(out, "diamonds", 44, "gem", kWhite);
    glyphIcon(out, "energy", 44, "bolt", {0.6, 1.0, 0.3, 1});
    icon(out, "notification2", 40, 40, [](cairo_t* cr) {
        circle(cr, 0, 0, 17, {0.9, 0.15, 0.15, 1}, 3);
        pathEllipse(cr, -3, -7, 9, 5);
        fillOnly(cr, withAlpha(kWhite, 0.4));
    });
    // Counters: white so the game's side-colour fill shows through.
    glyphIcon(out, "squads1", 40, "group", kWhite);
    glyphIcon(out, "population1", 40, "person", kWhite);
    glyphIcon(out, "hives1", 40, "tower", kWhite);
    glyphIcon(out, "gun", 48, "pistol", grey(0.75));
    glyphIcon(out, "deads", 48, "skull", grey(0.95));
    // A hive shows this picture at its centre, where its body and flag lie: the glyph stands to
    // the right of the widest hive art instead.
    icon(out, "bridge", 192, 44, [](cairo_t* cr) {
        // On a canvas 192 wide the centre moves 74 to the right, so a glyph of size 18.5 ends just
        // inside the right edge at 96.
        cairo_translate(cr, 74, 0);
        drawGlyph(cr, "bridge", 44 * 0.42, {0.95, 0.8, 0.4, 1});
    });
    // Each name serves both as the file name and as the badge to draw.
    for (const char* spell : {"strike", "plate", "superarmor", "descent", "freeze"})
        icon(out, spell, 56, 56, [&](cairo_t* cr) { drawSpellBadge(cr, spell, 25); });
    // The file name comes first, the glyph second; the two often differ.
    const std::pair<const char*, const char*> options[] = {
        {"menu", "bars"},  {"zoomin", "zoom_in"},  {"zoomout", "zoom_out"}, {"help", "question"},
        {"lock", "lock"},  {"unlock", "unlock"},   {"full", "expand"},      {"half", "contract"},
        {"quake", "wave"}, {"restart", "restart"}, {"exit", "exit"}};
    for (const auto& [name, glyph] : options) glyphIcon(out, name, 48, glyph, kWhite);
    for (bool left : {false, true}) {
        icon(out, left ? "mouse_left" : "mouse", 44, 60, [&](cairo_t* cr) {
            roundRect(cr, -13, -20, 26, 40, 12, grey(0.95), 3);
            // The lit button is filled before the ink lines below, so these stay visible on top of
            // it.
            if (left) {
                cairo_move_to(cr, 0, -20);
                cairo_line_to(cr, 0, -4);
                cairo_line_to(cr, -13, -4);
                cairo_line_to(cr, -13, -8);
                // The arc has the same radius of 12 as the body's corner and runs from (-13, -8)
                // to (-1, -20), so the colour follows the rounded edge.
                cairo_arc(cr, -1, -8, 12, M_PI, 1.5 * M_PI);
                cairo_close_path(cr);
                fillOnly(cr, {1, 0.45, 0.2, 1});
                for (int i = 0; i < 3; ++i)
                    line(cr, -16 - i * 2, -20 - i * 5, -20 - i * 3, -23 - i * 6, kWhite, 2);
            }
            line(cr, 0, -20, 0, -4, kInk, 2.5);
            line(cr, -13, -4, 13, -4, kInk, 2.5);
            line(cr, 0, 20, 0, 28, kInk, 2.5);
        });
    }
    glyphIcon(out, "star", 48, "star", {1.0, 0.82, 0.2, 1});
    icon(out, "star_", 48, 48, [](cairo_t* cr) {
        star(cr, 0, 1, 20, 9, 5, 0);
        fillInk(cr, grey(0.25, 0.8), 2.5, grey(0.6));
    });
    glyphIcon(out, "lvlup", 40, "arrow_up", {0.4, 1.0, 0.35, 1});
}

} // namespace artgen
