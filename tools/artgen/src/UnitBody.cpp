/*
 * Draws one frame of a unit from its style and pose. drawUnit() sets up lift, fall, spin, size and
 * squash as cairo transforms, picks a body function by frame type and lets it paint in unit space,
 * with the ground at y = 0 and the front towards +x. The body functions paint from back to front,
 * so the order of their calls decides what covers what, and a save without its restore would shift
 * the parts drawn later. Dust, smoke and burst are drawn outside the size scaling.
 */
#include "UnitBody.h"

#include "Palette.h"
#include "UnitParts.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

using namespace unitparts;

// Both legs are measured first with the hip at 0, then the hip is raised by the longer drop, so
// the lower foot stands on y = 0 before bob is added. A straight trooper leg at stretch 1 drops 13
// + 13 = 26, which puts hipY at -26. Bob moves the hip by 0.3 of its value and the torso by a
// further 0.7.
void humanoid(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const Build b = buildOf(s);
    const bool mech = s.frame == Frame::Mech;
    const LegEnd probeA = legShape({0, 0}, p.legA, p.knee, b, false);
    const LegEnd probeB = legShape({0, 0}, p.legB, p.knee, b, false);
    const double hipY = -std::max(probeA.drop, probeB.drop) + p.bob * 0.3;
    const Pt hipBack{-2, hipY}, hipFront{2, hipY};

    // Mechs walk on neutral armoured legs, so the team colour sits on the hull.
    leg(cr, legShape(hipBack, p.legB, p.knee, b, false), hipBack, b.limb, mech ? grey(0.32) : s.dark,
        b.limb * 1.6);

    // From here to the matching restore the origin is the hip, so torso, head, arms and weapon
    // lean together while the legs stay upright.
    cairo_save(cr);
    cairo_translate(cr, 0, hipY);
    cairo_rotate(cr, p.lean);
    cairo_translate(cr, 0, p.bob * 0.7);
    const double top = -b.torsoH, hw = b.torsoW / 2;
    const double shoulderY = top + (mech ? 7 : 5);

    // Back arm.
    limb(cr, {{-2, shoulderY}, {2, shoulderY + 9}, {7, shoulderY + 9}}, b.arm, s.dark);
    pack(cr, s, top + 2, -2, -hw + 1, p);

    // Torso.
    if (mech) {
        polygon(cr, {{-hw, top + 4}, {hw, top}, {hw - 3, -2}, {-hw + 4, 0}}, s.main);
        polygon(cr, {{-hw + 8, top + 9}, {hw - 4, top + 7}, {hw - 7, top + 20}, {-hw + 9, top + 21}}, s.dark,
                2);
        roundRect(cr, -hw + 2, -6, b.torsoW - 5, 6, 2, grey(0.35), 2);
    } else {
        roundRect(cr, -hw, top, b.torsoW, b.torsoH + 2, 5, s.main);
        roundRect(cr, -hw + 6, top + 4, hw + 1, b.torsoH - 10, 3, s.light, 0);
        roundRect(cr, -hw, -5, b.torsoW, 5, 2, grey(0.3), 2);
    }
    if (s.spikes) {
        polygon(cr, {{-hw + 2, top + 2}, {-hw - 4, top - 8}, {-hw + 8, top}}, grey(0.85), 2);
        polygon(cr, {{2, top + 1}, {2, top - 9}, {8, top}}, grey(0.85), 2);
    }

    // Head.
    const double headX = mech ? 5 : 2, headY = top - b.headR * (mech ? 0.55 : 0.9);
    head(cr, s, headX, headY, b.headR);

    // Shoulder pad behind the front arm.
    if (s.pads) {
        pathRoundRect(cr, -6, shoulderY - 8, 17, 13, 6);
        fillInk(cr, s.light);
        if (s.spikes)
            polygon(cr, {{0, shoulderY - 7}, {3, shoulderY - 16}, {7, shoulderY - 7}}, grey(0.85), 2);
    }

    // Weapon and front arm.
    const double gx = mech ? 8 : 7, gy = shoulderY + (mech ? 12 : 9);
    const double ca = std::cos(p.aim), sa = std::sin(p.aim);
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, p.aim);
    cairo_translate(cr, -p.recoil, 0);
    const double len = weapon(cr, s);
    muzzleFlash(cr, len + 2, 0, p.flash);
    cairo_restore(cr);
    // The arm is drawn outside the weapon's rotation, so the grip is worked out by hand from the
    // same shift, turn and recoil. For a trooper with aim 0 and recoil 3 it lies at x = 7 - 3 = 4;
    // changing one side alone would part hand and weapon.
    const Pt grip{gx - p.recoil * ca, gy - p.recoil * sa};
    limb(cr, {{2, shoulderY}, {grip.first - 5, grip.second + 2}, grip}, b.arm, s.main);
    circle(cr, grip.first, grip.second, b.arm * 0.65, grey(0.3), 1.5);
    cairo_restore(cr);

    // The front leg comes after the restore because hipFront is in unit space, and last so that it
    // covers the torso's lower edge.
    const LegEnd front = legShape(hipFront, p.legA, p.knee, b, false);
    leg(cr, front, hipFront, b.limb, mech ? grey(0.5) : s.main, b.limb * 1.6);
    if (mech) circle(cr, front.knee.first + 1, front.knee.second, b.limb * 0.55, s.main, 2);
}

// Two reverse-knee legs under a hull (cyclops, boss).
void walker(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const Build b = buildOf(s);
    // The added 0.5 keeps the knees bent even when the pose has none: with both legs at 0 and
    // stretch 1 the drop is (16 + 18) * cos 0.5, about 29.8. The leg() calls must use the same
    // angles as these probes, or the feet leave the ground.
    const LegEnd pa = legShape({0, 0}, p.legA * 0.8, p.knee + 0.5, b, true);
    const LegEnd pb = legShape({0, 0}, p.legB * 0.8, p.knee + 0.5, b, true);
    const double hipY = -std::max(pa.drop, pb.drop) + p.bob * 0.4;
    leg(cr, legShape({-4, hipY}, p.legB * 0.8, p.knee + 0.5, b, true), {-4, hipY}, b.limb, s.dark, 13);
    cairo_save(cr);
    cairo_translate(cr, 0, hipY + p.bob * 0.6);
    cairo_rotate(cr, p.lean * 0.6);
    const bool eye = s.head == Head::Eye;
    // The hull takes its proportions from r rather than from Build, whose torso and head sizes are
    // zero for walkers. The head style only chooses between the one-eyed hull and the one with pod
    // and visor.
    const double r = eye ? 21 : 24;
    pack(cr, s, -r - 2, -4, -r + 4, p);
    if (!eye) {
        // The boss carries a missile pod on its back.
        roundRect(cr, -r * 1.05, -r * 2.05, r * 0.95, r * 0.75, 3, grey(0.4));
        for (int i = 0; i < 3; ++i) circle(cr, -r * 0.88 + i * r * 0.3, -r * 1.72, r * 0.1, kWhite, 1.5);
    }
    if (s.spikes)
        polygon(cr, {{-r * 0.1, -r * 1.7}, {r * 0.15, -r * 2.2}, {r * 0.45, -r * 1.65}}, grey(0.85));
    ellipse(cr, 0, -r * 0.9, r * 1.15, r, s.main);
    pathEllipse(cr, -r * 0.35, -r * 1.35, r * 0.5, r * 0.25);
    fillOnly(cr, withAlpha(s.light, 0.85));
    roundRect(cr, -r * 0.9, -r * 0.35, r * 1.8, r * 0.35, 3, s.dark, 2);
    if (eye) {
        circle(cr, r * 0.35, -r * 0.95, r * 0.55, grey(0.97), 2.5);
        circle(cr, r * 0.55 + p.recoil * 0.2, -r * 0.95, r * 0.28, s.accent, 2);
        circle(cr, r * 0.62, -r * 1.05, r * 0.08, kWhite, 0);
        if (p.flash > 0) glow(cr, r * 0.75, -r * 0.95, r * 0.9 * p.flash, withAlpha(s.accent, 0.9));
    } else {
        roundRect(cr, r * 0.1, -r * 1.45, r * 0.9, r * 0.45, 4, s.accent, 2);
    }
    cairo_save(cr);
    cairo_translate(cr, r * 0.6, -r * 0.2);
    // The aim is halved, so the gun tilts less than the pose asks for.
    cairo_rotate(cr, p.aim * 0.5);
    cairo_translate(cr, -p.recoil, 0);
    const double len = weapon(cr, s);
    muzzleFlash(cr, len + 2, 0, p.flash);
    cairo_restore(cr);
    cairo_restore(cr);
    leg(cr, legShape({4, hipY}, p.legA * 0.8, p.knee + 0.5, b, true), {4, hipY}, b.limb, s.main, 13);
}

// A hovering drone with two rotors.
void drone(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const double y = -30 + p.bob * 1.5;
    cairo_save(cr);
    cairo_translate(cr, 0, y);
    // The gun has no rotation of its own; aiming tilts the whole drone by 0.3 of the angle.
    cairo_rotate(cr, p.lean * 1.2 + p.aim * 0.3);
    for (int side = -1; side <= 1; side += 2) {
        line(cr, 0, -4, side * 20, -12, kInk, 5);
        line(cr, 0, -4, side * 20, -12, grey(0.5), 2.5);
        // The rotor size swings between 6 and 12. The side term puts the two rotors half a cycle
        // apart, so one is wide while the other is narrow, and four whole cycles per unit of
        // flicker let a 0 to 1 loop close without a jump.
        const double blur = 9 + 3 * std::sin((p.flicker * 4 + side * 0.25) * 2 * M_PI);
        ellipse(cr, side * 20, -14, blur, 2.2, withAlpha(grey(0.85), 0.8), 1.2);
    }
    pack(cr, s, -6, 8, -10, p);
    ellipse(cr, 0, 0, 16, 11, s.main);
    pathEllipse(cr, -4, -5, 8, 3);
    fillOnly(cr, withAlpha(s.light, 0.9));
    roundRect(cr, 2, -4, 13, 6, 3, s.accent, 2);
    cairo_save(cr);
    cairo_translate(cr, 2, 9);
    cairo_translate(cr, -p.recoil, 0);
    const double len = weapon(cr, s);
    muzzleFlash(cr, len + 2, 0, p.flash);
    cairo_restore(cr);
    cairo_restore(cr);
}

// A low body on four legs.
void crawler(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const double bodyY = -16 + p.bob;
    const double phase[] = {0, 0.5, 0.25, 0.75};
    // Legs 0 and 1 are the rear pair, 2 and 3 the front pair. The stride comes from half the
    // difference of the pose's leg angles, so equal angles leave the feet still. With 0.4 and -0.4
    // and a sine of 1 the foot moves 0.4 * 14 = 5.6. The foot stays at y = 0 while the hip end
    // bobs with the body.
    auto legAt = [&](int i, Rgb c) {
        const double x = (i < 2 ? -10 : 8) + (i % 2) * 4;
        const double swing = (p.legA - p.legB) * 0.5 * std::sin((phase[i] + p.flicker) * 2 * M_PI);
        const double fx = x + (i < 2 ? -10 : 12) + swing * 14;
        limb(cr, {{x, bodyY}, {x + (i < 2 ? -6 : 8), bodyY - 10}, {fx, 0}}, 4, c);
    };
    // Odd legs are the far side and go under the body; the even ones follow after it.
    legAt(1, s.dark);
    legAt(3, s.dark);
    cairo_save(cr);
    cairo_translate(cr, 0, bodyY);
    cairo_rotate(cr, p.lean * 0.5);
    ellipse(cr, -8, -2, 17, 10, s.main);
    pathEllipse(cr, -12, -7, 8, 3);
    fillOnly(cr, withAlpha(s.light, 0.85));
    circle(cr, 12, -1, 8, s.dark);
    circle(cr, 15, -3, 2.5, s.accent, 1.5);
    polygon(cr, {{18, 2}, {26, 0}, {20, 6}}, grey(0.8), 1.8);
    cairo_save(cr);
    cairo_translate(cr, -10, -12);
    // As y grows downward, the negative angle raises the barrel, by about 20 degrees at aim 0.
    cairo_rotate(cr, -0.35 + p.aim * 0.5);
    cairo_translate(cr, -p.recoil, 0);
    const double len = weapon(cr, s);
    muzzleFlash(cr, len + 2, 0, p.flash);
    cairo_restore(cr);
    cairo_restore(cr);
    legAt(0, s.main);
    legAt(2, s.main);
}

// A small flying saucer with a pilot dome.
void saucer(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const double y = -28 + p.bob * 1.5;
    cairo_save(cr);
    cairo_translate(cr, 0, y);
    cairo_rotate(cr, p.lean * 0.8);
    pack(cr, s, -2, 6, 0, p);
    // The dome is drawn before the hull, which then covers its lower edge.
    ellipse(cr, 2, -7, 10, 9, withAlpha(grey(0.9), 0.85), 2);
    circle(cr, 4, -8, 4, s.dark, 1.5);
    ellipse(cr, 0, 0, 24, 7, s.main);
    pathEllipse(cr, -6, -2, 12, 2.5);
    fillOnly(cr, withAlpha(s.light, 0.9));
    for (int i = 0; i < 5; ++i) {
        // The lights run as a chase: at flicker 0 the values are 0, 0.2, 0.4, 0.6 and 0.8, so the
        // first three are bright and the last two dim.
        const double on = std::fmod(p.flicker * 5 + i * 0.2, 1.0) < 0.5 ? 1 : 0.35;
        circle(cr, -16 + i * 8, 2.5, 1.8, withAlpha(s.accent, on), 1);
    }
    cairo_save(cr);
    cairo_translate(cr, 6, 7);
    cairo_translate(cr, -p.recoil, 0);
    const double len = weapon(cr, s);
    muzzleFlash(cr, len + 2, 0, p.flash);
    cairo_restore(cr);
    cairo_restore(cr);
}

// Puffs spread to both sides along the ground as k runs from 0 to 1 and fade out fully at 1. At k
// = 0.5 and size 1 the inner pair sits at x = 16 and -16 with radius 5 and alpha 0.225.
void dust(cairo_t* cr, double k, double size)
{
    if (k <= 0) return;
    const double a = 0.45 * (1 - k);
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i) {
            const double x = side * (8 + k * (16 + i * 9)) * size;
            circle(cr, x, -3 - i * 2 * k, (3 + 4 * k - i) * size, grey(0.78, a), 0);
        }
}

// Five puffs climb up and back from centreY; k sets both their spacing and their opacity. Dividing
// by 6 rather than 5 leaves the last puff faintly visible.
void smokeTrail(cairo_t* cr, double k, double centreY)
{
    if (k <= 0) return;
    for (int i = 1; i <= 5; ++i)
        circle(cr, -i * 3.0, centreY - i * 9.0 * k, 3 + i * 1.6,
               grey(0.35 + i * 0.06, 0.5 * k * (1 - i / 6.0)), 0);
}

// The burst of an exploding unit: flash, ring, flying debris, smoke, and a scorch at the end.
void burst(cairo_t* cr, const UnitStyle& s, double u, double centreY)
{
    if (u < 0) return;
    const double sz = s.size;
    cairo_save(cr);
    // The scorch lies on the ground, not at centreY, and reaches its full size at u = 1/3.
    pathEllipse(cr, 0, 0, 22 * sz * std::min(1.0, u * 3), 5 * sz * std::min(1.0, u * 3));
    fillOnly(cr, grey(0.12, 0.45));
    const double dx[] = {-1, 0.8, -0.5, 1.1, 0.2, -0.9, 0.6};
    const double dy[] = {-1.4, -1.6, -2.0, -0.9, -2.2, -0.7, -1.2};
    for (int i = 0; i < 7; ++i) {
        const double t = std::min(u * 1.3, 1.0);
        // The linear term throws the piece up and the squared term pulls it down. At size 1 with
        // centreY -22, piece 3 ends at -22 - 30.6 + 60 = 7.4, which the next line holds at -2 so
        // that it rests on the ground.
        const double x = dx[i] * 30 * sz * t, y = centreY + dy[i] * 34 * sz * t + 60 * sz * t * t;
        const double yy = std::min(y, -2.0);
        cairo_save(cr);
        cairo_translate(cr, x, yy);
        cairo_rotate(cr, (i + 1) * u * 6);
        roundRect(cr, -3 * sz, -2 * sz, 6 * sz, 4 * sz, 1, i % 2 ? s.main : grey(0.4), 1.5);
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        const double t = std::max(0.0, u - 0.1);
        const double x = (i - 2) * 9 * sz * (0.4 + t), y = centreY - 8 * sz - t * 28 * sz - (i % 2) * 5;
        circle(cr, x, y, (7 + t * 10) * sz, grey(0.4 + 0.1 * (i % 3), 0.65 * (1 - u)), 0);
    }
    // The fireball fills the first 0.55 of the burst: glow and ring grow while the core shrinks,
    // and v restates that span as 0 to 1.
    if (u < 0.55) {
        const double v = u / 0.55;
        glow(cr, 0, centreY, 40 * sz * (0.4 + v), withAlpha(fire(), 1 - v));
        pathCircle(cr, 0, centreY, 30 * sz * (0.3 + v));
        strokeOnly(cr, withAlpha(fireCore(), 1 - v), 4 * (1 - v) + 1);
        circle(cr, 0, centreY, 16 * sz * (1 - v) + 1, withAlpha(fireCore(), 1 - v * 0.8), 0);
    }
    cairo_restore(cr);
}

} // namespace

// Dust and ground shadow go under the body and the burst over it. The shadow is left out once the
// unit is lifted by 6 or more.
void drawUnit(cairo_t* cr, const UnitStyle& s, const Pose& p)
{
    const double centreY = -22 * s.size;
    dust(cr, p.dust, s.size);
    if (p.lift < 6 && p.body && p.alpha > 0) {
        pathEllipse(cr, 0, 0, 12 * s.size, 3 * s.size);
        fillOnly(cr, grey(0, 0.18));
    }
    if (p.body) {
        cairo_save(cr);
        cairo_translate(cr, 0, -p.lift);
        // Drawn before the fall and spin rotations, so the smoke rises straight up from a toppled
        // unit.
        smokeTrail(cr, p.smoke, centreY);
        // A fallen body lies centred on the spot where the unit stood.
        const double depth = s.frame == Frame::Walker ? 22 : 10;
        // A fall of a quarter turn lays the body towards +x from its feet; at size 1 the shift is
        // then 34 back and 10 up, or 22 up for a walker. At fall 0 it vanishes.
        cairo_translate(cr, -std::sin(p.fall) * 34 * s.size, -std::fabs(std::sin(p.fall)) * depth * s.size);
        cairo_rotate(cr, p.fall);
        // Moving the origin to the body centre and back makes the spin turn about the centre
        // instead of the feet. This precedes the scaling because centreY already includes the
        // size.
        cairo_translate(cr, 0, centreY);
        cairo_rotate(cr, p.spin);
        cairo_translate(cr, 0, -centreY);
        cairo_scale(cr, s.size, s.size * p.squash);
        // The body is painted into a group and blended once with p.alpha; fading each part by
        // itself would let covered parts show through.
        cairo_push_group(cr);
        if (p.ghost > 0) {
            glow(cr, 0, -28, 40, withAlpha(s.accent, 0.35 + 0.35 * p.ghost));
            pathEllipse(cr, 0, -2, 20 + 6 * p.ghost, 5 + 2 * p.ghost);
            strokeOnly(cr, withAlpha(s.accent, 0.8), 2);
        }
        switch (s.frame) {
        case Frame::Trooper:
        case Frame::Mech:
            humanoid(cr, s, p);
            break;
        case Frame::Walker:
            walker(cr, s, p);
            break;
        case Frame::Drone:
            drone(cr, s, p);
            break;
        case Frame::Crawler:
            crawler(cr, s, p);
            break;
        case Frame::Saucer:
            saucer(cr, s, p);
            break;
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
    }
    // Outside the body's transforms and alpha, so the burst also appears when the body is no
    // longer drawn.
    burst(cr, s, p.burst, centreY - p.lift);
}

} // namespace artgen
