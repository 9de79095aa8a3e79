/*
 * Builds one sprite sheet per unit from a table of styles and frame sizes. The style helpers fill
 * in a unit's parts and colours, and the table adds the frame side, the offset and the flying
 * height. For each unit the writer walks through the acts in kUnitActs, poses and draws their
 * frames one after another, then writes the sheet. Frame order in a sheet therefore follows
 * kUnitActs, and the inventory test expects "idle" at its end.
 */
#include "Families.h"
#include "Palette.h"
#include "Sheet.h"
#include "UnitBody.h"

#include <cmath>

namespace artgen {

namespace {

struct UnitSheet
{
    UnitStyle style;
    int frame;     // untrimmed frame side
    // Moves the drawing origin down from the frame's middle: a frame of 160 with offset 50 has its
    // origin at (80, 130), leaving 30 pixels below it.
    double offset; // sprite offset above the unit's origin (world units)
    // Handed to posePlay for every act, not just the flying ones.
    double flyHeight;
};

// Gives the unit the shared team colours. The braces fill UnitStyle by position, so reordering its
// fields would need the same change here and in own.
UnitStyle tinted(const char* id, Frame f, Head h, Gun g, Pack p, double size, bool pads = false,
                 bool spikes = false, Rgb accent = grey(0.93))
{
    return {id, f, h, g, p, size, team(), teamDark(), teamLight(), accent, pads, spikes};
}

// Gives the unit fixed colours of its own, derived from one hue. For saturation 0.8 the dark shade
// uses 0.9 and the light one 0.4; keep sat at 0.9 or below so the dark shade does not pass 1.
// Fields after accent keep their defaults.
UnitStyle own(const char* id, Frame f, Head h, Gun g, Pack p, double size, double hue, double sat, Rgb accent)
{
    return {id,    f, h, g, p, size, hsv(hue, sat, 0.9), hsv(hue, sat + 0.1, 0.55), hsv(hue, sat * 0.5, 1.0),
            accent};
}

// Works on a copy taken by value, so it can wrap a tinted or own call directly in the table.
UnitStyle stretched(UnitStyle s, double k)
{
    s.stretch = k;
    return s;
}

// The ids must match the lists in ArtInventoryTest. Larger styles need a larger frame side, as
// with boss1 at size 2.1 and 270 pixels.
std::vector<UnitSheet> unitSheets()
{
    const Rgb darkVisor = grey(0.22);
    return {
        {tinted("l1", Frame::Trooper, Head::Round, Gun::Rifle, Pack::Jet, 1.0), 160, 50, 40},
        {stretched(
             tinted("l2", Frame::Trooper, Head::Crest, Gun::Smg, Pack::Jet, 1.0, false, false, darkVisor),
             0.9),
         160, 50, 40},
        {stretched(tinted("l3", Frame::Trooper, Head::Antenna, Gun::Long, Pack::Fins, 1.0), 1.12), 160, 50,
         40},
        {tinted("l4", Frame::Trooper, Head::Visor, Gun::Blaster, Pack::Jet, 1.05, false, false, darkVisor),
         168, 54, 40},
        {stretched(
             tinted("l5", Frame::Trooper, Head::Dome, Gun::Beam, Pack::Fins, 1.0, false, false, darkVisor),
             1.15),
         160, 50, 40},
        {stretched(
             tinted("l6", Frame::Trooper, Head::Horns, Gun::Rifle, Pack::Tanks, 1.0, false, true, darkVisor),
             0.95),
         160, 50, 40},
        {tinted("h1", Frame::Mech, Head::Round, Gun::Cannon, Pack::Tanks, 1.35, true), 200, 68, 40},
        {stretched(
             tinted("h2", Frame::Mech, Head::Visor, Gun::Twin, Pack::Stacks, 1.25, true, false, darkVisor),
             0.92),
         190, 58, 40},
        {stretched(tinted("h3", Frame::Mech, Head::Antenna, Gun::Cannon, Pack::Tanks, 1.25), 1.08), 190, 58,
         40},
        {tinted("h4", Frame::Mech, Head::Crest, Gun::Claw, Pack::Stacks, 1.3, true, false, darkVisor), 196,
         65, 40},
        {stretched(
             tinted("h5", Frame::Mech, Head::Dome, Gun::Beam, Pack::Tanks, 1.25, true, false, darkVisor),
             1.1),
         190, 58, 40},
        {tinted("h6", Frame::Mech, Head::Horns, Gun::Twin, Pack::Stacks, 1.4, true, true, darkVisor), 204, 70,
         40},
        {own("f1", Frame::Drone, Head::Round, Gun::Smg, Pack::None, 1.4, 28, 0.8, hsv(190, 0.6, 1)), 160, 50,
         34},
        {own("f2", Frame::Crawler, Head::Round, Gun::Blaster, Pack::None, 1.4, 285, 0.55, hsv(95, 0.8, 1)),
         160, 50, 34},
        {own("f5", Frame::Saucer, Head::Cockpit, Gun::Beam, Pack::None, 1.45, 48, 0.75, hsv(165, 0.75, 1)),
         160, 50, 34},
        {own("cyclope100", Frame::Walker, Head::Eye, Gun::Claw, Pack::Jet, 1.25, 255, 0.25, hsv(2, 0.9, 1)),
         184, 60, 40},
        {tinted("boss1", Frame::Walker, Head::Cockpit, Gun::Twin, Pack::Stacks, 2.1, false, true, darkVisor),
         270, 76, 40},
    };
}

void writeUnitSheet(Output& out, const UnitSheet& u)
{
    Sheet sheet(u.style.id, "sprites2", u.frame, u.frame);
    for (const auto& act : kUnitActs) {
        // Frames of one act are added without a break because the test rejects an act split into
        // two runs.
        for (int i = 0; i < act.count; ++i) {
            Canvas& c = sheet.add(act.name);
            // Frame centre = sprite position, which sits `offset` above the unit's feet.
            cairo_translate(c.cr(), u.frame / 2.0, u.frame / 2.0 + u.offset);
            drawUnit(c.cr(), u.style, posePlay(act.name, i, act.count, u.flyHeight));
        }
    }
    sheet.write(out);
}

} // namespace

void drawUnits(Output& out)
{
    for (const auto& u : unitSheets()) writeUnitSheet(out, u);
}

} // namespace artgen
