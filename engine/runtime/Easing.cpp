/*
 * Computes easing curves as plain stateless functions and finds them by name. None of them clamps
 * p, so callers keep it within 0..1.
 */
#include "engine/runtime/Easing.h"

#include <cmath>

namespace engine {

namespace easing {

namespace {
// Sets how far the back easings overshoot: with this value inBack dips to about -0.1 near p =
// 0.42.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Each half runs a full easing at half height. outInQuad(0.25) is outQuad(0.5) / 2 = 0.375, and
// outInQuad(0.75) is inQuad(0.5) / 2 + 0.5 = 0.625.
double outIn(Easing out, Easing in, double p)
{
    return p < 0.5 ? out(2 * p) / 2 : in(2 * p - 1) / 2 + 0.5;
}
} // namespace

double linear(double p)
{
    return p;
}
double inQuad(double p)
{
    return p * p;
}
double outQuad(double p)
{
    return -p * (p - 2);
}
double inOutQuad(double p)
{
    return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
}
double outInQuad(double p)
{
    return outIn(outQuad, inQuad, p);
}

double inExpo(double p)
{
    // The power alone gives 2^-10, about 0.001, at p = 0, so the start is pinned to exactly 0;
    // outExpo pins its end for the same reason.
    return p == 0 ? 0 : std::pow(2, 10 * (p - 1));
}
double outExpo(double p)
{
    return p == 1 ? 1 : 1 - std::pow(2, -10 * p);
}
double inOutExpo(double p)
{
    if (p == 0 || p == 1) return p;
    return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
}
double outInExpo(double p)
{
    return outIn(outExpo, inExpo, p);
}

double inBack(double p)
{
    return p * p * ((kBack + 1) * p - kBack);
}
double outBack(double p)
{
    const double q = p - 1;
    return q * q * ((kBack + 1) * q + kBack) + 1;
}
double inOutBack(double p)
{
    // q runs over 0..2, and r over -1..0 in the second half. Both branches meet at 0.5 when p =
    // 0.5.
    const double q = 2 * p;
    if (q < 1) return q * q * ((kBackInOut + 1) * q - kBackInOut) / 2;
    const double r = q - 2;
    return (r * r * ((kBackInOut + 1) * r + kBackInOut) + 2) / 2;
}
double outInBack(double p)
{
    return outIn(outBack, inBack, p);
}

} // namespace easing

Easing easingByName(std::string_view name)
{
    struct Named
    {
        std::string_view name;
        Easing fn;
    };
    static constexpr Named table[] = {
        {"linear", easing::linear},       {"inQuad", easing::inQuad},       {"outQuad", easing::outQuad},
        {"inOutQuad", easing::inOutQuad}, {"outInQuad", easing::outInQuad}, {"inExpo", easing::inExpo},
        {"outExpo", easing::outExpo},     {"inOutExpo", easing::inOutExpo}, {"outInExpo", easing::outInExpo},
        {"inBack", easing::inBack},       {"outBack", easing::outBack},     {"inOutBack", easing::inOutBack},
        {"outInBack", easing::outInBack},
    };
    // Names must match exactly, including case.
    for (const Named& n : table)
        if (n.name == name) return n.fn;
    return nullptr;
}

} // namespace engine
