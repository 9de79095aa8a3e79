#pragma once

#include "Canvas.h"

namespace artgen {

// Side-tinted art is drawn in one green hue: the sides' hue rotations (0, 260, 200 for the
// three battle sides) then land on green, orange and pink, far apart, and everything else is
// neutral grey so rotation leaves it alone. At saturation 0 the team parts become mid greys
// between the dark ink and the light metal, so neutral art still reads.
inline constexpr double kTeamHue = 125;

inline Rgb team(double v = 0.80, double s = 0.72)
{
    return hsv(kTeamHue, s, v);
}
inline Rgb teamDark()
{
    return hsv(kTeamHue, 0.80, 0.50);
}
inline Rgb teamLight()
{
    return hsv(kTeamHue, 0.42, 0.96);
}
inline Rgb grey(double v, double a = 1)
{
    return {v, v, v, a};
}

// Warm light of flames, flashes and bursts.
inline Rgb fire()
{
    return {1.0, 0.78, 0.30, 1};
}
inline Rgb fireCore()
{
    return {1.0, 0.97, 0.82, 1};
}

} // namespace artgen
