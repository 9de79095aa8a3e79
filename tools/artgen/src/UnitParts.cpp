/*
 * Supplies the measurements and drawing pieces that the body functions put together into a unit.
 * buildOf() turns a style into lengths, legShape() turns angles into joint positions, and the
 * other functions paint at the place the caller gives them, in its current cairo transform.
 * Nothing is kept between calls. Later shapes cover earlier ones, so the order within each
 * function matters.
 */
#include "UnitParts.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace artgen::unitparts {

// The values follow the field order of Build. Stretch lengthens legs and torso but narrows the
// torso by its square root: at 1.21 a trooper's thigh grows from 13 to 15.73 and the torso width
// shrinks from 17 to about 15.5. Head size and stroke widths stay as they are.
Build buildOf(const UnitStyle& s)
{
    Build b{13, 13, 22, 17, 8.5, 6.5, 5};
    if (s.frame == Frame::Mech) b = {15, 15, 30, 32, 7.5, 10, 8};
    if (s.frame == Frame::Walker) b = {16, 18, 0, 0, 0, 8, 0};
    b.thigh *= s.stretch;
    b.shin *= s.stretch;
    b.torsoH *= s.stretch;
    b.torsoW /= std::sqrt(s.stretch);
    return b;
}

void limb(cairo_t* cr, std::initializer_list<Pt> pts, double w, Rgb c)
{
    // The ink pass covers the whole path before the colour pass, leaving a rim of 1.5 on each side
    // and no ink across the joints.
    for (int pass = 0; pass < 2; ++pass) {
        pathPolyline(cr, pts);
        strokeOnly(cr, pass == 0 ? kInk : c, pass == 0 ? w + 3 : w);
    }
}

// Angles are in radians from straight down, positive towards +x. The bend k turns thigh and shin
// in opposite directions, which pushes the knee forward, or backward when reversed. With a = 0, k
// = 0.5 and both lengths 13, the knee is at about (6.2, 11.4) from the hip, the foot at (0, 22.8),
// and drop is 22.8. Drop does not depend on the hip, so callers can measure from (0, 0).
LegEnd legShape(Pt hip, double a, double k, const Build& b, bool reverseKnee)
{
    const double ka = reverseKnee ? a - k : a + k, sa = reverseKnee ? a + k : a - k;
    Pt knee{hip.first + b.thigh * std::sin(ka), hip.second + b.thigh * std::cos(ka)};
    Pt foot{knee.first + b.shin * std::sin(sa), knee.second + b.shin * std::cos(sa)};
    return {knee, foot, foot.second - hip.second};
}

void leg(cairo_t* cr, const LegEnd& l, Pt hip, double w, Rgb c, double bootW)
{
    limb(cr, {hip, l.knee, l.foot}, w, c);
    // About a third of the boot lies behind the ankle, so the toe points to +x; the sole reaches
    // 0.2 * w below the foot point.
    roundRect(cr, l.foot.first - bootW * 0.35, l.foot.second - w * 0.55, bootW, w * 0.75, 2, grey(0.3), 2);
}

void flame(cairo_t* cr, double x, double y, double len, double w, double flicker)
{
    // The flame's length wavers between 0.7 and 1.0 of len, three whole cycles per unit of
    // flicker, so a 0 to 1 loop joins up.
    const double f = 0.85 + 0.15 * std::sin(flicker * 2 * M_PI * 3);
    len *= f;
    polygon(
        cr,
        {{x - w, y}, {x + w, y}, {x + w * 0.3, y + len * 0.7}, {x, y + len}, {x - w * 0.3, y + len * 0.7}},
        withAlpha(fire(), 0.9), 0);
    polygon(cr, {{x - w * 0.5, y}, {x + w * 0.5, y}, {x, y + len * 0.6}}, fireCore(), 0);
}

// The whole flash scales with k, and a k of zero or less draws nothing, so callers need no test of
// their own.
void muzzleFlash(cairo_t* cr, double x, double y, double k)
{
    if (k <= 0) return;
    glow(cr, x + 4, y, 16 * k, withAlpha(fire(), 0.8));
    star(cr, x + 6 * k, y, 13 * k, 4 * k, 5, 90);
    fillOnly(cr, fire());
    star(cr, x + 5 * k, y, 7 * k, 2.5 * k, 5, 90);
    fillOnly(cr, fireCore());
}

// The result is measured from the grip, not from the rear end: the rifle starts at -6 and its
// barrel ends at 16 + 8 = 24. Callers place the flash just past it at y = 0, which for the twin
// gun lies between the barrels. A changed shape needs its return value changed as well.
double weapon(cairo_t* cr, const UnitStyle& s)
{
    const Rgb g = grey(0.34), gl = grey(0.55);
    switch (s.gun) {
    case Gun::Rifle:
        roundRect(cr, -6, -3, 24, 6, 2, g);
        roundRect(cr, 16, -1.5, 8, 3, 1, gl, 1.5);
        roundRect(cr, 2, 2, 4, 6, 1, g, 1.5);
        return 24;
    case Gun::Smg:
        roundRect(cr, -4, -3.5, 17, 7, 2, g);
        roundRect(cr, 4, 2, 4, 8, 1, gl, 1.5);
        return 14;
    case Gun::Long:
        roundRect(cr, -8, -2.5, 30, 5, 2, g);
        roundRect(cr, 20, -1.2, 12, 2.4, 1, gl, 1.5);
        roundRect(cr, 2, -7, 10, 4, 1.5, s.accent, 1.5);
        return 32;
    case Gun::Blaster:
        roundRect(cr, -5, -4.5, 20, 9, 3, g);
        circle(cr, 16, 0, 4, s.accent, 2);
        return 20;
    case Gun::Cannon:
        roundRect(cr, -8, -7, 34, 14, 5, s.dark);
        roundRect(cr, 22, -5, 10, 10, 2, g, 2);
        line(cr, -2, -7, -2, 7, kInk, 1.5);
        return 32;
    case Gun::Twin:
        roundRect(cr, -8, -8, 26, 16, 4, s.dark);
        roundRect(cr, 16, -7, 14, 5, 1.5, g, 2);
        roundRect(cr, 16, 2, 14, 5, 1.5, g, 2);
        return 30;
    case Gun::Claw:
        roundRect(cr, -6, -6, 20, 12, 4, s.dark);
        polygon(cr, {{12, -6}, {26, -9}, {20, -1}}, gl, 2);
        polygon(cr, {{12, 6}, {26, 9}, {20, 1}}, gl, 2);
        return 24;
    case Gun::Beam:
        roundRect(cr, -6, -5, 24, 10, 5, g);
        circle(cr, 20, 0, 5, s.accent, 2);
        return 24;
    }
    // Reached only by a value outside the enumerators.
    return 20;
}

void head(cairo_t* cr, const UnitStyle& s, double x, double y, double r)
{
    // These pieces go first so that the skull covers their base. Styles without a case here get no
    // such piece.
    switch (s.head) {
    case Head::Crest:
        polygon(cr, {{x - r * 0.9, y - r * 0.5}, {x - r * 0.2, y - r * 1.9}, {x + r * 0.4, y - r * 0.7}},
                s.dark);
        break;
    case Head::Antenna:
        line(cr, x - r * 0.4, y - r * 0.8, x - r * 0.9, y - r * 2.1, kInk, 2);
        circle(cr, x - r * 0.9, y - r * 2.1, 2.2, s.accent, 1.5);
        break;
    case Head::Hood:
        polygon(cr, {{x - r * 1.1, y + r * 0.4}, {x - r * 1.6, y - r * 1.5}, {x + r * 0.5, y - r * 0.9}},
                s.dark);
        break;
    case Head::Horns:
        polygon(cr, {{x - r * 0.6, y - r * 0.6}, {x - r * 1.3, y - r * 1.8}, {x - r * 0.1, y - r * 0.9}},
                grey(0.85));
        polygon(cr, {{x + r * 0.3, y - r * 0.8}, {x + r * 0.5, y - r * 2.0}, {x + r * 0.8, y - r * 0.5}},
                grey(0.85));
        break;
    default:
        break;
    }
    // Dome and Eye replace the round helmet altogether, hence the early returns.
    if (s.head == Head::Dome) {
        ellipse(cr, x, y - r * 0.3, r * 0.95, r * 1.3, s.main);
        ellipse(cr, x + r * 0.45, y - r * 0.2, r * 0.35, r * 0.5, s.accent, 1.5);
        return;
    }
    if (s.head == Head::Eye) {
        circle(cr, x, y, r * 1.2, s.main);
        circle(cr, x + r * 0.3, y, r * 0.75, grey(0.97), 2);
        circle(cr, x + r * 0.5, y, r * 0.38, s.accent, 1.5);
        return;
    }
    circle(cr, x, y, r, s.main);
    // A highlight on the crown and the visor.
    pathEllipse(cr, x - r * 0.3, y - r * 0.45, r * 0.45, r * 0.25);
    fillOnly(cr, withAlpha(s.light, 0.9));
    if (s.head == Head::Visor)
        roundRect(cr, x - r * 0.1, y - r * 0.35, r * 1.15, r * 0.75, r * 0.3, s.accent, 2);
    else
        roundRect(cr, x + r * 0.15, y - r * 0.25, r * 0.9, r * 0.45, r * 0.2, s.accent, 1.8);
}

// Top and bottom bound the pack's height and back is the x of the body's rear edge, from which the
// pack reaches towards -x. Callers draw it before the body, which hides the overlap.
void pack(cairo_t* cr, const UnitStyle& s, double top, double bottom, double back, const Pose& p)
{
    const double h = bottom - top;
    switch (s.pack) {
    case Pack::Jet:
    case Pack::Fins:
        roundRect(cr, back - 9, top + 2, 10, h - 2, 3, grey(0.5));
        roundRect(cr, back - 8, bottom - 2, 6, 4, 1, grey(0.3), 1.5);
        if (s.pack == Pack::Fins)
            polygon(cr, {{back - 9, top + 4}, {back - 16, top - 4}, {back - 9, top + 12}}, s.dark);
        // The fixed part keeps even a weak jet visible: a jet of 1 gives 8 + 14 = 22 before
        // flicker.
        if (p.jet > 0) flame(cr, back - 5, bottom + 2, 8 + 14 * p.jet, 3.5, p.flicker);
        break;
    case Pack::Tanks:
        roundRect(cr, back - 12, top, 9, h, 4, grey(0.55));
        roundRect(cr, back - 7, top + 2, 8, h - 2, 4, grey(0.45));
        if (p.jet > 0) flame(cr, back - 5, bottom + 2, 10 + 16 * p.jet, 4.5, p.flicker);
        break;
    case Pack::Stacks:
        roundRect(cr, back - 10, top - 8, 6, h + 6, 2, grey(0.4));
        roundRect(cr, back - 5, top - 4, 6, h + 2, 2, grey(0.5));
        if (p.jet > 0) flame(cr, back - 4, bottom + 2, 10 + 16 * p.jet, 4.5, p.flicker);
        break;
    case Pack::None:
        // A unit without a pack still shows its jet, straight from the given point.
        if (p.jet > 0) flame(cr, back, bottom, 8 + 12 * p.jet, 3.5, p.flicker);
        break;
    }
}

// Humanoid frames (troopers and mechs).

} // namespace artgen::unitparts
