/*
 * Paints a fixed set of small interface pictures with cairo and hands each one to the Output under
 * its relative path. Every picture goes through image(), which makes a fresh canvas for it, so a
 * transform, path or source left behind by one painter can't reach the next. Masks are painted in
 * black and white, the panel pieces in translucent white for tinting, and the rest in their own or
 * the team's colours. Later strokes cover earlier ones, so the order inside a painter matters
 * while the order of the pictures doesn't.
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

// The painter gets the same w and h the canvas was made with, so a size is written once per
// picture. It has to finish its painting before it returns, since the canvas goes to out.png()
// right after and ends with this call.
void image(Output& out, const std::string& rel, int w, int h,
           const std::function<void(cairo_t*, int, int)>& draw)
{
    Canvas c(w, h);
    draw(c.cr(), w, h);
    out.png(rel, c);
}

// Masks: white shows, black hides, with a black border all round as the renderer expects.
void maskRect(cairo_t* cr, int w, int h, int border, double radius)
{
    // Black goes over the whole canvas first; the white shape then leaves the border and any
    // rounded corners black. A 48 by 48 mask with border 2 keeps a white field of 44 by 44.
    setColor(cr, {0, 0, 0, 1});
    cairo_paint(cr);
    pathRoundRect(cr, border, border, w - 2 * border, h - 2 * border, radius);
    fillOnly(cr, kWhite);
}

// The grey rises from a0 at the left to white at edge, stays white up to 1 - edge and falls to a1
// at the right. edge is a fraction of the width and must not exceed 0.5, or the two inner stops
// change places.
void horizontalFade(cairo_t* cr, int w, double a0, double a1, double edge)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, a0, a0, a0);
    cairo_pattern_add_color_stop_rgb(p, edge, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1 - edge, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, a1, a1, a1);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the source, so this drops ours; without it the
    // pattern would leak.
    cairo_pattern_destroy(p);
}

} // namespace

void drawGui(Output& out)
{
    image(out, "image/masks/linear.png", 256, 32, [](cairo_t* cr, int w, int h) {
        // The ramp runs from x 4 to 252, just inside the black frame, so its full range from white
        // to black stays visible.
        cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, w - 4, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 0, 0, w, h);
        // The stroke is centred on the canvas edge: half of its 8 units falls outside and a frame
        // 4 wide remains.
        strokeOnly(cr, {0, 0, 0, 1}, 8);
    });
    // Scaled up on screen (5 x 4 scale units over a battle's end portrait): small, so it frames the face.
    image(out, "image/masks/rect.png", 48, 48, [](cairo_t* cr, int w, int h) { maskRect(cr, w, h, 2, 0); });
    image(out, "image/masks/round.png", 128, 128,
          [](cairo_t* cr, int w, int h) { glow(cr, w / 2.0, h / 2.0, 60, kWhite); });
    // Stretched to half the screen as a side's panel, and twice its size (times the GUI scale) as a row.
    image(out, "image/gui/bar.png", 60, 14, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 5, team(), 1.5);
        roundRect(cr, 5, 3, w - 10, 3, 1.5, withAlpha(teamLight(), 0.8), 0);
    });
    image(out, "image/gui/linear_break.png", 256, 64, [](cairo_t* cr, int w, int h) {
        // Both ends are black and the white part spans x 64 to 192. The frame follows, as the fade
        // alone would leave white along the top and bottom.
        horizontalFade(cr, w, 0, 0, 0.25);
        cairo_rectangle(cr, 0, 0, w, h);
        strokeOnly(cr, {0, 0, 0, 1}, 8);
    });
    // The HQ panel frame pieces: white, the game colours them.
    image(out, "image/gui/bg1_mid.png", 16, 16, [](cairo_t* cr, int, int) {
        // The top and bottom pieces use this same fill; change all three together, or a panel
        // built from them shows seams.
        setColor(cr, grey(1, 0.85));
        cairo_paint(cr);
    });
    image(out, "image/gui/bg1_top.png", 32, 32, [](cairo_t* cr, int w, int h) {
        // The top left corner is cut from (0, 12) to (12, 0). The left side, the cut and the top
        // get a bright line, the right and bottom sides none.
        polygon(cr, {{12.0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}, {0, 12.0}},
                grey(1, 0.85), 0);
        line(cr, 0, h - 1, 0, 12, kWhite, 4);
        line(cr, 0, 12, 12, 0, kWhite, 4);
        line(cr, 12, 0, w, 0, kWhite, 4);
    });
    image(out, "image/gui/bg1_bot.png", 32, 32, [](cairo_t* cr, int w, int h) {
        // The top piece after half a turn: the cut runs from (32, 20) to (20, 32), and the lines
        // follow the right side, the cut and the bottom.
        polygon(cr, {{0, 0}, {double(w), 0}, {double(w), h - 12.0}, {w - 12.0, double(h)}, {0, double(h)}},
                grey(1, 0.85), 0);
        line(cr, w, 0, w, h - 12, kWhite, 4);
        line(cr, w, h - 12, w - 12, h, kWhite, 4);
        line(cr, w - 12, h, 0, h, kWhite, 4);
    });

    // Small battle-world pieces.
    // The barrack's swatches stand 15 sg apart in two rows, drawn at their own size: smaller
    // than the pitch at every scale from 1.5 up.
    image(out, "image/color_base.png", 22, 22, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 5, team(), 2);
        roundRect(cr, 5, 4, w - 10, 5, 2, withAlpha(teamLight(), 0.8), 0);
    });
    image(out, "image/magnet.png", 40, 40, [](cairo_t* cr, int, int) {
        cairo_translate(cr, 20, 20);
        // The dark stroke is 4 wider than the red one laid over it, which leaves an outline 2 wide
        // on either side.
        for (int pass = 0; pass < 2; ++pass) {
            // Running from pi down to 0 passes pi / 2, which points down because y grows
            // downwards, so the bow opens at the top. Its ends at x -11 and 11 line up with the
            // centres of the two tips.
            cairo_arc_negative(cr, 0, 2, 11, M_PI, 0);
            strokeOnly(cr, pass ? Rgb{0.9, 0.2, 0.2, 1} : kInk, pass ? 8 : 12);
        }
        cairo_new_path(cr);
        roundRect(cr, -15, -14, 8, 8, 1, grey(0.85), 2);
        roundRect(cr, 7, -14, 8, 8, 1, grey(0.85), 2);
    });
    image(out, "image/line_1.png", 10, 10, [](cairo_t* cr, int, int) { circle(cr, 5, 5, 3.2, kWhite, 1.5); });
    image(out, "image/line_2.png", 22, 22, [](cairo_t* cr, int, int) {
        glow(cr, 11, 11, 11, withAlpha(kWhite, 0.7));
        circle(cr, 11, 11, 5, kWhite, 2);
    });
    image(out, "image/lamp2.png", 28, 36, [](cairo_t* cr, int, int) {
        glow(cr, 14, 14, 14, withAlpha({1, 0.95, 0.5, 1}, 0.8));
        circle(cr, 14, 14, 8, {1, 0.9, 0.4, 1}, 2);
        roundRect(cr, 9, 22, 10, 10, 2, grey(0.4), 2);
    });
    image(out, "image/laser_blue.png", 32, 512, [](cairo_t* cr, int w, int h) {
        // The stops mirror each other about the middle, giving a nearly white core and sides that
        // fade to nothing. The colour depends on x alone, so stretching the beam lengthwise
        // doesn't change it.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.5, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 0.3, 0.7, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.9, 0.97, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.65, 0.3, 0.7, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.5, 1, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });

    // Faces: masks, markers and the HQ tile.
    image(out, "image/faces/rect.png", 64, 64, [](cairo_t* cr, int w, int h) { maskRect(cr, w, h, 4, 10); });
    image(out, "image/faces/rect_bot3.png", 232, 232, [](cairo_t* cr, int w, int h) {
        setColor(cr, {0, 0, 0, 1});
        cairo_paint(cr);
        // Open at the top, cut off in a soft fade at the bottom third.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.55, 0, h - 8);
        // The fade runs from y 127.6 to 224, where the rounded shape ends; above it the gradient's
        // first colour carries on.
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
        cairo_set_source(cr, p);
        pathRoundRect(cr, 8, 8, w - 16, h - 16, 24);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    // The markers lie beneath the 100-pixel HQ tile, so only their ring around it shows.
    for (const auto& [name, glyph] : {std::pair{"_light", "wing"}, std::pair{"_heavy", "shield"}})
        image(out, std::string("image/faces/") + name + ".png", 128, 128,
              [glyph = glyph](cairo_t* cr, int w, int h) {
                  // The 9 wide ring covers 0.5 to 9.5 units from the edge, within the 14 that a
                  // centred tile of 100 leaves free.
                  pathRoundRect(cr, 5, 5, w - 10, h - 10, 22);
                  strokeOnly(cr, kWhite, 9);
                  cairo_translate(cr, w / 2.0, h / 2.0);
                  drawGlyph(cr, glyph, 20, kWhite);
              });
    image(out, "image/faces/_bg2.png", 100, 100, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 16, grey(0.85), 4);
        roundRect(cr, 12, 12, w - 24, h - 24, 10, grey(0.7), 0);
    });

    // Scene player support.
    image(out, "scenes/bg.png", 1280, 720, [](cairo_t* cr, int w, int h) {
        // The corners lie about 734 from the centre, short of the outer radius of 896, so the
        // darkest stop isn't fully reached.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 50, w / 2.0, h / 2.0, w * 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.14, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.03, 0.05);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    image(out, "scenes/4x3.png", 40, 32, [](cairo_t* cr, int w, int h) { maskRect(cr, w, h, 2, 3); });
    image(out, "scenes/lock.png", 64, 64, [](cairo_t* cr, int, int) {
        cairo_translate(cr, 32, 34);
        drawGlyph(cr, "lock", 26, {0.85, 0.65, 0.3, 1});
    });
}

} // namespace artgen
