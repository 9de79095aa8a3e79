#pragma once

#include "UnitBody.h"

#include <initializer_list>

// The parts every unit frame is built from: limbs, weapons, heads, packs and flames.
namespace artgen::unitparts {

struct Build
{
    double thigh, shin, torsoH, torsoW, headR, limb, arm;
};

struct LegEnd
{
    Pt knee, foot;
    double drop;
};

Build buildOf(const UnitStyle& s);
// A limb drawn as an inked stroke: a wider ink line under the coloured one.
void limb(cairo_t* cr, std::initializer_list<Pt> pts, double w, Rgb c);
LegEnd legShape(Pt hip, double a, double k, const Build& b, bool reverseKnee);
void leg(cairo_t* cr, const LegEnd& l, Pt hip, double w, Rgb c, double bootW);
void flame(cairo_t* cr, double x, double y, double len, double w, double flicker);
void muzzleFlash(cairo_t* cr, double x, double y, double k);
// Draws the weapon in its own frame (grip at the origin, barrel along +x); returns its length.
double weapon(cairo_t* cr, const UnitStyle& s);
void head(cairo_t* cr, const UnitStyle& s, double x, double y, double r);
void pack(cairo_t* cr, const UnitStyle& s, double top, double bottom, double back, const Pose& p);

} // namespace artgen::unitparts
