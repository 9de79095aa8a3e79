#pragma once

#include "Canvas.h"
#include "UnitPose.h"

namespace artgen {

enum class Frame
{
    Trooper,
    Mech,
    Walker,
    Drone,
    Crawler,
    Saucer
};
enum class Head
{
    Round,
    Crest,
    Antenna,
    Visor,
    Hood,
    Horns,
    Dome,
    Eye,
    Cockpit
};
enum class Gun
{
    Rifle,
    Smg,
    Long,
    Blaster,
    Cannon,
    Twin,
    Claw,
    Beam
};
enum class Pack
{
    Jet,
    Tanks,
    Stacks,
    Fins,
    None
};

// The look of one unit type.
struct UnitStyle
{
    const char* id;
    Frame frame;
    Head head;
    Gun gun;
    Pack pack;
    double size;           // drawing scale
    Rgb main, dark, light; // body colours
    Rgb accent;            // visor, eye, lights
    bool pads = false;     // shoulder pads (heavy builds)
    bool spikes = false;   // spiked armour (doom)
    double stretch = 1;    // limb and torso length (lanky > 1, stocky < 1)
};

// Draws one frame with the feet of the unit at the origin (y grows downward).
void drawUnit(cairo_t* cr, const UnitStyle& style, const Pose& pose);

} // namespace artgen
