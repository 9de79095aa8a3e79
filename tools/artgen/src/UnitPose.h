#pragma once

#include <string>

namespace artgen {

// Where a unit's parts are in one frame of one act. Every value is an offset from the unit
// standing still; the drawing code turns it into shapes.
struct Pose
{
    double bob = 0;  // body up (negative) or down, px
    double lean = 0; // forward tilt of the upper body, radians
    double legA = 0; // swing of the front and back leg, radians (forward positive)
    double legB = 0;
    double knee = 0;    // extra knee bend of both legs
    double aim = 0;     // arm and weapon rotation, radians (up negative)
    double recoil = 0;  // weapon pushed back, px
    double flash = 0;   // muzzle flash size 0..1
    double lift = 0;    // height above the ground, px
    double spin = 0;    // whole-body rotation about the hips, radians
    double fall = 0;    // rotation about the feet (falling over), radians
    double alpha = 1;   // opacity of the body
    double squash = 1;  // vertical scale of the body
    double jet = 0;     // jet flame 0..1
    double flicker = 0; // phase 0..1 for flames and rotors
    double burst = -1;  // explosion progress 0..1, -1 when none
    double ghost = 0;   // aura of the special act 0..1
    double smoke = 0;   // smoke trail 0..1
    double dust = 0;    // ground dust ring 0..1
    bool body = true;   // false once the body has burst apart
};

struct ActFrames
{
    const char* name;
    int count;
};

// The acts of every unit sheet, in sheet order ("idle" last, so a new sprite shows it).
inline constexpr ActFrames kUnitActs[] = {
    {"moving", 16}, {"shooting", 10}, {"dying", 18},  {"exploded", 16}, {"takeoff", 12},
    {"fly", 8},     {"landing", 12},  {"flydie", 16}, {"special", 20},  {"idle", 24}};

// The pose of frame i (0-based) of n of the act; flyHeight is the hover height of the type.
Pose posePlay(const std::string& act, int i, int n, double flyHeight);

} // namespace artgen
