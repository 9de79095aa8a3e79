/*
 * Draws the commanders' portraits as layered vector shapes, each commander being a table row of
 * colours and style choices. The emotion travels as plain text from the caller down to the eyes,
 * brows, mouth and cheeks, which each read it for themselves. portrait() paints the body and then
 * the head on top, all in the coordinates of a 600 by 900 picture; framing is done by changing the
 * context's transform beforehand. That gives the lifted leader pictures and the small face from
 * one set of shapes.
 */
#include "Families.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// A style may need two shapes: hairBack() paints what hangs behind the head and hairFront() what
// lies over the forehead. hairFront() names every style and has no default, so a new one shows no
// front hair until it gets a case there.
enum class Hair
{
    Long,
    Spiky,
    Bob,
    Twintails,
    Buzz,
    Bald,
    Mohawk,
    Helmet
};
// Where an extra is painted depends on what it must cover: the eyepatch and the cyber eye take the
// place of an eye, scar and beard go on before the mouth, and goggles, headset and visor lie over
// the hair.
enum class Extra
{
    None,
    Goggles,
    Headset,
    Scar,
    Eyepatch,
    CyberEye,
    Visor,
    Beard
};

// The table fills these fields by position, so a field added or moved here has to be matched in
// every row.
struct Commander
{
    // Serves as the lookup key and as part of the file names.
    const char* id;
    Rgb colour; // uniform, from the commanders table
    Rgb skin, hair, iris;
    Hair hairStyle;
    Extra extra;
    // Selects curved shoulder plates instead of flat straps in torso().
    bool heavy;
};

// Ids must be unique: the lookups stop at the first match, and two rows with one id would write to
// the same files.
const Commander kCommanders[] = {
    {"l1",
     rgb255(203, 176, 232),
     {0.98, 0.86, 0.76, 1},
     {0.92, 0.92, 0.96, 1},
     {0.5, 0.3, 0.8, 1},
     Hair::Long,
     Extra::None,
     false},
    {"l2",
     rgb255(255, 101, 41),
     {0.86, 0.66, 0.5, 1},
     {0.75, 0.18, 0.1, 1},
     {0.2, 0.55, 0.3, 1},
     Hair::Spiky,
     Extra::Goggles,
     false},
    {"l3",
     rgb255(206, 247, 249),
     {0.99, 0.9, 0.85, 1},
     {0.3, 0.6, 0.85, 1},
     {0.2, 0.5, 0.9, 1},
     Hair::Bob,
     Extra::Headset,
     false},
    {"l4",
     rgb255(255, 145, 185),
     {0.96, 0.8, 0.7, 1},
     {0.95, 0.45, 0.65, 1},
     {0.6, 0.25, 0.5, 1},
     Hair::Twintails,
     Extra::None,
     false},
    {"h1",
     rgb255(127, 139, 196),
     {0.55, 0.38, 0.28, 1},
     {0.15, 0.12, 0.1, 1},
     {0.35, 0.22, 0.1, 1},
     Hair::Buzz,
     Extra::Beard,
     true},
    {"h2",
     rgb255(245, 227, 179),
     {0.8, 0.6, 0.45, 1},
     {0.3, 0.25, 0.2, 1},
     {0.45, 0.3, 0.15, 1},
     Hair::Bald,
     Extra::Eyepatch,
     true},
    {"h3",
     rgb255(164, 225, 232),
     {0.78, 0.66, 0.52, 1},
     {0.1, 0.6, 0.6, 1},
     {0.2, 0.45, 0.4, 1},
     Hair::Mohawk,
     Extra::CyberEye,
     true},
    {"h4",
     rgb255(252, 145, 213),
     {0.95, 0.78, 0.68, 1},
     {0.35, 0.2, 0.3, 1},
     {0.55, 0.2, 0.45, 1},
     Hair::Helmet,
     Extra::Visor,
     true},
};

// The drawing code compares these texts letter for letter, and they end up in file names. Nothing
// tests for "normal": it is what remains when no other text matches, so an unknown emotion looks
// the same.
const char* kEmotions[] = {"angry", "happy", "normal", "shy", "surprised"};

// The head is placed relative to this point, but most of torso() uses fixed numbers around x 300.
// Moving the centre alone would part the head from the body.
constexpr double kHx = 300, kHy = 380; // head centre

// The body reaches down to `bottom` (below the picture's 900 when the drawing is lifted).
void torso(cairo_t* cr, const Commander& c, double bottom)
{
    const Rgb u = c.colour, ud = shade(c.colour, 0.62);
    // The neck starts at y 490 while the chin reaches down to 535, so the head painted later hides
    // its upper end.
    roundRect(cr, kHx - 48, kHy + 110, 96, 90, 20, shade(c.skin, 0.85), 4);
    cairo_move_to(cr, 40, bottom);
    // The shoulder curve has to start at (40, 900). With bottom at 900 the path is already there;
    // with 1060, as for the lifted picture, straight sides bridge the rest. A bottom below 900
    // would bend the curve, so don't pass one.
    if (bottom > 900) cairo_line_to(cr, 40, 900);
    cairo_curve_to(cr, 40, 640, 140, 590, 300, 585);
    cairo_curve_to(cr, 460, 590, 560, 640, 560, 900);
    if (bottom > 900) cairo_line_to(cr, 560, bottom);
    cairo_close_path(cr);
    fillInk(cr, u, 5);
    // Collar and chest.
    polygon(cr, {{230, 585}, {300, 680}, {370, 585}, {400, 600}, {300, 730}, {200, 600}}, ud, 4);
    polygon(cr, {{258, 590}, {300, 650}, {342, 590}}, shade(c.skin, 0.85), 3);
    roundRect(cr, 360, 700, 70, 44, 8, shade(u, 1.4), 4);
    circle(cr, 395, 722, 12, ud, 3);
    if (c.heavy) {
        // side is -1 for the left of the picture and 1 for the right. Here and in the other loops
        // of this kind it flips the horizontal offsets, so one set of numbers draws both halves;
        // the plates are centred on x 125 and 475.
        for (int side = -1; side <= 1; side += 2) {
            const double x = 300 + side * 175;
            cairo_move_to(cr, x - 100, 700);
            cairo_curve_to(cr, x - 90, 610, x + 90, 610, x + 100, 700);
            cairo_close_path(cr);
            fillInk(cr, shade(u, 0.8), 5);
            line(cr, x - 80, 668, x + 80, 668, shade(u, 1.35), 8);
        }
    } else {
        // Taking off 45, half the width, centres each strap on its offset: 65 to 155 on the left
        // and 445 to 535 on the right.
        for (int side = -1; side <= 1; side += 2)
            roundRect(cr, 300 + side * 190 - 45, 640, 90, 26, 10, ud, 4);
    }
}

// Has to run before the face, which covers the middle of these shapes and leaves the hair showing
// around it. Styles without a case have nothing behind the head.
void hairBack(cairo_t* cr, const Commander& c)
{
    switch (c.hairStyle) {
    case Hair::Long:
        cairo_move_to(cr, kHx - 150, kHy - 40);
        cairo_curve_to(cr, kHx - 185, kHy + 120, kHx - 170, kHy + 200, kHx - 120, kHy + 235);
        cairo_curve_to(cr, kHx - 60, kHy + 190, kHx + 60, kHy + 190, kHx + 120, kHy + 235);
        cairo_curve_to(cr, kHx + 170, kHy + 200, kHx + 185, kHy + 120, kHx + 150, kHy - 40);
        cairo_close_path(cr);
        fillInk(cr, c.hair, 5);
        break;
    case Hair::Twintails:
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, kHx + side * 120, kHy - 90);
            cairo_curve_to(cr, kHx + side * 250, kHy - 60, kHx + side * 240, kHy + 200, kHx + side * 180,
                           kHy + 300);
            cairo_curve_to(cr, kHx + side * 190, kHy + 150, kHx + side * 160, kHy - 20, kHx + side * 110,
                           kHy - 40);
            cairo_close_path(cr);
            fillInk(cr, c.hair, 5);
            // The hair tie comes after its tail to cover the root, and takes the uniform's colour.
            circle(cr, kHx + side * 130, kHy - 95, 18, shade(c.colour, 0.8), 4);
        }
        break;
    case Hair::Bob:
        cairo_move_to(cr, kHx - 145, kHy - 60);
        cairo_curve_to(cr, kHx - 170, kHy + 60, kHx - 150, kHy + 120, kHx - 120, kHy + 130);
        cairo_line_to(cr, kHx + 120, kHy + 130);
        cairo_curve_to(cr, kHx + 150, kHy + 120, kHx + 170, kHy + 60, kHx + 145, kHy - 60);
        cairo_close_path(cr);
        fillInk(cr, c.hair, 5);
        break;
    default:
        break;
    }
}

void hairFront(cairo_t* cr, const Commander& c)
{
    const Rgb h = c.hair, hl = shade(c.hair, 1.3);
    switch (c.hairStyle) {
    // These three share one fringe and differ in what hairBack() painted.
    case Hair::Long:
    case Hair::Bob:
    case Hair::Twintails:
        cairo_move_to(cr, kHx - 132, kHy - 10);
        cairo_curve_to(cr, kHx - 150, kHy - 190, kHx + 150, kHy - 190, kHx + 132, kHy - 10);
        cairo_curve_to(cr, kHx + 110, kHy - 70, kHx + 40, kHy - 80, kHx + 10, kHy - 110);
        cairo_curve_to(cr, kHx - 20, kHy - 60, kHx - 90, kHy - 70, kHx - 132, kHy - 10);
        cairo_close_path(cr);
        fillInk(cr, h, 5);
        cairo_move_to(cr, kHx - 80, kHy - 120);
        cairo_curve_to(cr, kHx - 40, kHy - 150, kHx + 20, kHy - 150, kHx + 50, kHy - 135);
        strokeOnly(cr, hl, 8);
        break;
    case Hair::Spiky:
        // The points run left to right along the spikes and then back along the fringe, so their
        // order shapes the outline.
        pathPolygon(cr, {{kHx - 130, kHy - 30},
                         {kHx - 150, kHy - 140},
                         {kHx - 95, kHy - 120},
                         {kHx - 90, kHy - 200},
                         {kHx - 30, kHy - 150},
                         {kHx + 10, kHy - 215},
                         {kHx + 45, kHy - 150},
                         {kHx + 110, kHy - 190},
                         {kHx + 105, kHy - 120},
                         {kHx + 160, kHy - 120},
                         {kHx + 128, kHy - 30},
                         {kHx + 60, kHy - 95},
                         {kHx - 10, kHy - 80},
                         {kHx - 70, kHy - 100}});
        fillInk(cr, h, 5);
        break;
    case Hair::Buzz:
        cairo_move_to(cr, kHx - 122, kHy - 50);
        cairo_curve_to(cr, kHx - 130, kHy - 170, kHx + 130, kHy - 170, kHx + 122, kHy - 50);
        cairo_curve_to(cr, kHx + 60, kHy - 105, kHx - 60, kHy - 105, kHx - 122, kHy - 50);
        cairo_close_path(cr);
        fillInk(cr, h, 5);
        break;
    case Hair::Mohawk:
        pathPolygon(cr, {{kHx - 30, kHy - 120},
                         {kHx - 40, kHy - 230},
                         {kHx, kHy - 200},
                         {kHx + 20, kHy - 250},
                         {kHx + 40, kHy - 195},
                         {kHx + 70, kHy - 220},
                         {kHx + 40, kHy - 120}});
        fillInk(cr, h, 5);
        break;
    case Hair::Helmet:
        cairo_move_to(cr, kHx - 150, kHy - 10);
        cairo_curve_to(cr, kHx - 165, kHy - 220, kHx + 165, kHy - 220, kHx + 150, kHy - 10);
        cairo_line_to(cr, kHx + 130, kHy - 30);
        cairo_curve_to(cr, kHx + 90, kHy - 110, kHx - 90, kHy - 110, kHx - 130, kHy - 30);
        cairo_close_path(cr);
        // The shell is in the uniform's colour; the hair colour plays no part in this style's
        // shape.
        fillInk(cr, shade(c.colour, 0.75), 5);
        line(cr, kHx, kHy - 185, kHx, kHy - 100, shade(c.colour, 1.4), 10);
        break;
    case Hair::Bald:
        // No hair at all, just a translucent shine on the scalp.
        pathEllipse(cr, kHx - 50, kHy - 120, 40, 14);
        fillOnly(cr, withAlpha(kWhite, 0.3));
        break;
    }
}

void eye(cairo_t* cr, double x, double y, const Commander& c, const std::string& emo, int side)
{
    // Scales the eye's half height of 20: 25 when surprised, 15 when angry. Zero stands for a
    // closed eye, drawn below as a single arc.
    const double open = emo == "surprised" ? 1.25 : emo == "happy" ? 0.0 : emo == "angry" ? 0.75 : 1.0;
    if (open <= 0) {
        // Angles grow clockwise on screen because y points down, so going from 1.15 to 1.85 pi
        // passes over the top and the closed eye arches upwards.
        cairo_arc(cr, x, y + 8, 22, M_PI * 1.15, M_PI * 1.85);
        strokeOnly(cr, kInk, 6);
        return;
    }
    // Multiplying by -side moves both irises towards the nose, 10 units each; the look also drops
    // by 8.
    const double look = emo == "shy" ? -10 * side : 0, lookY = emo == "shy" ? 8 : 0;
    ellipse(cr, x, y, 27, 20 * open, kWhite, 4);
    cairo_save(cr);
    pathEllipse(cr, x, y, 27, 20 * open);
    // Keeps the iris within the white of the eye. A shy look needs it: the iris then reaches 22
    // below the centre, but the eye ends at 20.
    cairo_clip(cr);
    circle(cr, x + 4 + look, y + lookY, 14, c.iris, 0);
    circle(cr, x + 4 + look, y + lookY, 7, kInk, 0);
    circle(cr, x + 8 + look, y - 5 + lookY, 4, kWhite, 0);
    // The clip has to end here, as the lid's arc has a radius of 30 and would be cut off at the
    // eye's half width of 27.
    cairo_restore(cr);
    cairo_arc(cr, x, y + 10, 30, M_PI * 1.12, M_PI * 1.88);
    strokeOnly(cr, kInk, 5);
}

void brow(cairo_t* cr, double x, double y, const Commander& c, const std::string& emo, int side)
{
    // Offsets for the end near the nose and the far end; negative is up. Angry lowers the inner
    // end by 16 and raises the outer by 8, which gives the frown.
    double inner = 0, outer = 0;
    if (emo == "angry") inner = 16, outer = -8;
    if (emo == "surprised") inner = -16, outer = -14;
    if (emo == "shy") inner = -8, outer = 6;
    if (emo == "happy") inner = -4, outer = -4;
    // The signs put xi on the nose side for both brows: for the right one, at x 356, the ends are
    // 330 and 386.
    const double xi = x - side * 26, xo = x + side * 30;
    // The ink line is 6 wider than the coloured one over it and shows as an outline 3 wide along
    // each side.
    line(cr, xi, y + inner, xo, y + outer, kInk, 14);
    line(cr, xi, y + inner, xo, y + outer, shade(c.hair, 0.8), 8);
}

// Each shape is centred 2 to 4 units right of the head's centre, in line with the irises, which
// eye() shifts by 4. A new shape should keep that offset. The last branch takes "normal" and any
// unknown text.
void mouth(cairo_t* cr, const std::string& emo, const Commander& c)
{
    const double y = kHy + 88;
    if (emo == "happy") {
        cairo_move_to(cr, kHx - 40, y - 6);
        cairo_curve_to(cr, kHx - 20, y + 34, kHx + 30, y + 34, kHx + 46, y - 6);
        cairo_close_path(cr);
        fillInk(cr, {0.55, 0.15, 0.2, 1}, 4);
        roundRect(cr, kHx - 30, y - 4, 66, 10, 4, kWhite, 0);
    } else if (emo == "angry") {
        cairo_move_to(cr, kHx - 36, y + 10);
        cairo_curve_to(cr, kHx - 10, y - 10, kHx + 20, y - 10, kHx + 40, y + 10);
        strokeOnly(cr, kInk, 6);
        roundRect(cr, kHx - 22, y - 2, 46, 9, 3, kWhite, 3);
    } else if (emo == "surprised") {
        ellipse(cr, kHx + 4, y + 6, 17, 22, {0.5, 0.12, 0.18, 1}, 4);
    } else if (emo == "shy") {
        cairo_move_to(cr, kHx - 14, y + 2);
        cairo_curve_to(cr, kHx - 4, y + 8, kHx + 8, y + 8, kHx + 18, y);
        strokeOnly(cr, kInk, 5);
    } else {
        cairo_move_to(cr, kHx - 28, y);
        cairo_curve_to(cr, kHx - 10, y + 10, kHx + 14, y + 10, kHx + 32, y - 2);
        strokeOnly(cr, kInk, 5);
    }
    (void)c;
}

// Paints from back to front, so the order of the steps decides what hides what: the face covers
// the back hair and the inner halves of the ears, and the front hair covers the forehead.
void headWith(cairo_t* cr, const Commander& c, const std::string& emo)
{
    hairBack(cr, c);
    // Ears, then the face.
    for (int side = -1; side <= 1; side += 2) ellipse(cr, kHx + side * 128, kHy + 10, 22, 32, c.skin, 4);
    cairo_move_to(cr, kHx - 128, kHy - 40);
    cairo_curve_to(cr, kHx - 135, kHy + 90, kHx - 70, kHy + 150, kHx, kHy + 155);
    cairo_curve_to(cr, kHx + 70, kHy + 150, kHx + 135, kHy + 90, kHx + 128, kHy - 40);
    cairo_curve_to(cr, kHx + 120, kHy - 170, kHx - 120, kHy - 170, kHx - 128, kHy - 40);
    cairo_close_path(cr);
    fillInk(cr, c.skin, 5);
    pathEllipse(cr, kHx + 70, kHy + 70, 30, 40);
    fillOnly(cr, withAlpha(shade(c.skin, 0.88), 0.6));
    if (emo == "shy" || emo == "happy")
        for (int side = -1; side <= 1; side += 2) {
            pathEllipse(cr, kHx + side * 72, kHy + 58, 26, 13);
            // Both emotions share the blush, which is stronger for shy.
            fillOnly(cr, {1, 0.45, 0.45, emo == "shy" ? 0.55 : 0.3});
        }
    // Nose.
    cairo_move_to(cr, kHx + 6, kHy + 10);
    cairo_curve_to(cr, kHx + 20, kHy + 40, kHx + 18, kHy + 52, kHx + 2, kHy + 56);
    strokeOnly(cr, shade(c.skin, 0.65), 5);

    for (int side = -1; side <= 1; side += 2) {
        const double ex = kHx + side * 56, ey = kHy + 8;
        // Both replacements apply to the eye on the right of the picture. They don't change with
        // the emotion, so on that side the brow alone shows it.
        if (side == 1 && c.extra == Extra::Eyepatch) {
            line(cr, kHx - 130, kHy - 50, kHx + 130, kHy - 20, kInk, 8);
            ellipse(cr, ex, ey, 32, 26, grey(0.15), 4);
        } else if (side == 1 && c.extra == Extra::CyberEye) {
            roundRect(cr, ex - 34, ey - 26, 68, 52, 14, grey(0.4), 4);
            circle(cr, ex, ey, 15, {1, 0.25, 0.2, 1}, 3);
            circle(cr, ex + 4, ey - 4, 4, kWhite, 0);
        } else {
            eye(cr, ex, ey, c, emo, side);
        }
        brow(cr, ex, ey - 44, c, emo, side);
    }
    if (c.extra == Extra::Scar) line(cr, kHx + 40, kHy - 40, kHx + 80, kHy + 50, shade(c.skin, 0.6), 6);
    // The beard's upper edge runs through the height of the mouth, so it must be painted before
    // the mouth or it would cover part of it.
    if (c.extra == Extra::Beard) {
        cairo_move_to(cr, kHx - 125, kHy + 20);
        cairo_curve_to(cr, kHx - 120, kHy + 170, kHx + 120, kHy + 170, kHx + 125, kHy + 20);
        cairo_curve_to(cr, kHx + 100, kHy + 110, kHx - 100, kHy + 110, kHx - 125, kHy + 20);
        cairo_close_path(cr);
        fillInk(cr, c.hair, 4);
    }
    mouth(cr, emo, c);
    hairFront(cr, c);
    // Goggles, headset and visor follow hairFront(), or the hair would be painted over them. The
    // goggles rest above the eyes and leave the emotion readable.
    if (c.extra == Extra::Goggles) {
        line(cr, kHx - 135, kHy - 95, kHx + 135, kHy - 95, kInk, 14);
        for (int side = -1; side <= 1; side += 2) {
            circle(cr, kHx + side * 52, kHy - 100, 32, grey(0.45), 5);
            circle(cr, kHx + side * 52, kHy - 100, 20, {0.6, 0.85, 1, 1}, 3);
        }
    }
    if (c.extra == Extra::Headset) {
        // The band passes over the top of the head; the ear pad and the microphone are on the left
        // alone.
        cairo_arc(cr, kHx, kHy - 20, 150, M_PI * 1.05, M_PI * 1.95);
        strokeOnly(cr, kInk, 12);
        roundRect(cr, kHx - 168, kHy - 40, 40, 80, 14, grey(0.4), 4);
        line(cr, kHx - 150, kHy + 40, kHx - 70, kHy + 95, kInk, 5);
        circle(cr, kHx - 66, kHy + 97, 8, grey(0.3), 3);
    }
    if (c.extra == Extra::Visor) {
        roundRect(cr, kHx - 140, kHy - 130, 280, 36, 14, {0.3, 0.9, 1.0, 0.85}, 5);
    }
}

// The default bottom is the picture's own height, for callers that don't lift the drawing.
void portrait(cairo_t* cr, const Commander& c, const std::string& emo, double bottom = 900)
{
    torso(cr, c, bottom);
    headWith(cr, c, emo);
}

// The story stands a portrait at H - 80 sg at sg/2 with its name plate from H - 120 sg down:
// 370 units below the picture's top. Lifted by this much, the head ends above the plate.
constexpr double kLeaderLift = 160;

// The torso is lengthened by the same amount the drawing is lifted: 1060 - 160 puts its lower end
// back at 900, so no gap opens at the foot. The shift stays on the context afterwards; a caller
// that goes on drawing has to save and restore around this.
void leaderPortrait(cairo_t* cr, const Commander& c, const std::string& emo)
{
    cairo_translate(cr, 0, -kLeaderLift);
    portrait(cr, c, emo, 900 + kLeaderLift);
}

} // namespace

// Draws at the normal position, not lifted. An id missing from the table draws nothing and gives
// no sign of it.
void drawCommanderPortrait(cairo_t* cr, const std::string& id, const std::string& emotion)
{
    for (const auto& c : kCommanders)
        if (id == c.id) return portrait(cr, c, emotion);
}

// Like drawCommanderPortrait() but lifted, with the same silence on an unknown id; it leaves the
// context shifted.
void drawLeaderPortrait(cairo_t* cr, const std::string& id, const std::string& emotion)
{
    for (const auto& c : kCommanders)
        if (id == c.id) return leaderPortrait(cr, c, emotion);
}

// Each commander yields one leader picture per emotion, one without an emotion in its name, and a
// face. Every picture has its own canvas, which matters because the framing changes the transform.
void drawPortraits(Output& out)
{
    for (const auto& c : kCommanders) {
        for (const char* emo : kEmotions) {
            Canvas p(600, 900);
            leaderPortrait(p.cr(), c, emo);
            out.png(std::string("image/leaders/") + c.id + "_" + emo + ".png", p);
        }
        Canvas p(600, 900);
        // The same drawing as the "_normal" file, stored under the bare id.
        leaderPortrait(p.cr(), c, "normal");
        out.png(std::string("image/leaders/") + c.id + ".png", p);
        // The small face: the head and shoulders of the same drawing.
        Canvas f(320, 320);
        // Cairo applies these to a point in reverse order: the head's centre goes to the origin,
        // is scaled, and lands at (160, 178). The 320 square then shows about x 42 to 558 and y 93
        // to 609 of the portrait.
        cairo_translate(f.cr(), 160, 178);
        cairo_scale(f.cr(), 0.62, 0.62);
        cairo_translate(f.cr(), -kHx, -kHy);
        // Uses the unlifted drawing, as the transform above already sets the frame; a lift would
        // push the head up out of it.
        portrait(f.cr(), c, "normal");
        out.png(std::string("image/faces/") + c.id + ".png", f);
    }
}

} // namespace artgen
