/*
 * Turns a frame number of a named act into a Pose. posePlay converts the frame into progress and
 * hands it to one function per act, which starts from a default Pose and sets just the fields that
 * act moves. No state is kept between frames, so they can be asked for in any order.
 */
#include "UnitPose.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kTau = 2 * M_PI;

double easeOut(double t)
{
    return 1 - (1 - t) * (1 - t);
}
double easeIn(double t)
{
    return t * t;
}
double smooth(double t)
{
    return t * t * (3 - 2 * t);
}

Pose idle(double t)
{
    Pose p;
    p.bob = std::sin(t * kTau) * 1.2;
    p.aim = 0.10 + std::sin(t * kTau) * 0.03;
    p.lean = std::sin(t * kTau + 1) * 0.02;
    p.flicker = t;
    return p;
}

Pose moving(double t)
{
    Pose p;
    const double s = std::sin(t * kTau);
    p.legA = s * 0.55;
    p.legB = -s * 0.55;
    p.knee = 0.25 + std::max(0.0, std::cos(t * kTau)) * 0.3;
    // The body bobs twice per stride: it is highest (-1.5) when the legs pass each other and
    // lowest (1) when they are furthest apart.
    p.bob = -std::fabs(std::cos(t * kTau)) * 2.5 + 1;
    p.lean = 0.12;
    p.aim = 0.15 + s * 0.04;
    p.flicker = t;
    return p;
}

Pose shooting(int i)
{
    Pose p;
    p.aim = -0.02;
    p.lean = 0.04;
    p.knee = 0.15;
    p.legA = 0.25;
    p.legB = -0.2;
    const double kick[] = {1, 0.8, 0.45, 0.25, 0.15, 0.08, 0.04, 0.02, 0, 0};
    // Frames past the table stay at rest. Frame 2 has k = 0.45, giving recoil 2.25 and aim -0.02 -
    // 0.054 = -0.074.
    const double k = kick[std::min(i, 9)];
    p.recoil = 5 * k;
    p.aim -= 0.12 * k;
    p.lean -= 0.06 * k;
    p.flash = i < 3 ? (i == 0 ? 1 : i == 1 ? 0.75 : 0.35) : 0;
    p.flicker = i / 10.0;
    return p;
}

Pose dying(double t)
{
    Pose p;
    const double hit = std::min(1.0, t / 0.2);
    p.lean = -0.35 * hit;
    p.aim = 0.6 * hit;
    p.knee = 0.5 * hit;
    p.legA = 0.3 * hit;
    // Tips over between t = 0.2 and 0.7, slowly at first: at 0.45 the eased half is 0.25, an
    // eighth of pi. The clamp keeps the body flat afterwards.
    if (t > 0.2) p.fall = -M_PI / 2 * easeIn(std::min(1.0, (t - 0.2) / 0.5));
    if (t > 0.7) p.bob = 2 * std::sin((t - 0.7) / 0.3 * M_PI) * -1;
    p.dust = t > 0.68 ? std::min(1.0, (t - 0.68) / 0.32) : 0;
    return p;
}

Pose exploded(double t)
{
    Pose p;
    // With 16 frames the body shows in frames 0 and 1 (t = 0.067) and is gone from frame 2
    // (0.133).
    p.body = t < 0.12;
    p.burst = t;
    p.lean = -0.3;
    return p;
}

Pose takeoff(double t, double h)
{
    Pose p;
    if (t < 0.3) {
        const double c = std::sin(t / 0.3 * M_PI / 2);
        p.squash = 1 - 0.12 * c;
        p.knee = 0.7 * c;
        p.jet = t > 0.2 ? 0.4 : 0;
    } else {
        const double u = (t - 0.3) / 0.7;
        // Ends at exactly h, the height fly() hovers around and landing() starts from.
        p.lift = h * easeIn(u);
        p.jet = 0.6 + 0.4 * u;
        p.legA = -0.35 * u;
        p.legB = -0.5 * u;
        p.knee = 0.4;
        p.lean = 0.2 * u;
        p.dust = std::min(1.0, u * 1.5);
    }
    p.flicker = t * 3;
    return p;
}

Pose fly(double t, double h)
{
    Pose p;
    p.lift = h + std::sin(t * kTau) * 2.5;
    p.jet = 0.85 + 0.15 * std::sin(t * kTau * 2);
    p.legA = -0.35;
    p.legB = -0.55;
    p.knee = 0.45;
    p.lean = 0.28;
    p.aim = 0.2;
    p.flicker = t;
    return p;
}

Pose landing(double t, double h)
{
    Pose p;
    if (t < 0.75) {
        const double u = t / 0.75;
        // Equals h * (1 - u)², so the descent slows near the ground: halfway, a quarter of h is
        // left.
        p.lift = h * (1 - easeOut(u));
        p.jet = 1 - 0.5 * u;
        p.legA = -0.35 * (1 - u);
        p.legB = -0.5 * (1 - u);
        p.knee = 0.4;
        p.lean = 0.2 * (1 - u);
        p.dust = u;
    } else {
        const double u = (t - 0.75) / 0.25;
        p.squash = 1 - 0.12 * std::sin(u * M_PI);
        p.knee = 0.7 * std::sin(u * M_PI);
        p.dust = 1;
    }
    p.flicker = t * 3;
    return p;
}

Pose flydie(double t, double h)
{
    Pose p;
    if (t < 0.6) {
        const double u = t / 0.6;
        p.lift = h * (1 - easeIn(u));
        p.spin = u * 2.2 * M_PI;
        p.smoke = u;
        p.jet = 0.3 * (1 - u);
        p.legA = -0.6;
        p.knee = 0.6;
    } else {
        const double u = (t - 0.6) / 0.4;
        // Lift and spin fall back to 0 here, so the wreck lies flat on the ground.
        p.fall = -M_PI / 2;
        p.burst = u * 0.7;
        p.smoke = 1 - u;
        p.dust = u;
    }
    p.flicker = t * 4;
    return p;
}

Pose special(double t)
{
    Pose p = idle(t);
    p.ghost = 0.5 + 0.5 * std::sin(t * kTau * 2);
    p.bob = -smooth(std::sin(t * M_PI)) * 6;
    p.aim = -0.3 * std::sin(t * M_PI);
    return p;
}

} // namespace

Pose posePlay(const std::string& act, int i, int n, double h)
{
    // Never reaches 1, because that pose would repeat frame 0 when the loop restarts. By contrast,
    // e is exactly 1 on the last frame, and a lone frame shows the end state.
    const double t = n > 1 ? static_cast<double>(i) / n : 0;       // cyclic acts
    const double e = n > 1 ? static_cast<double>(i) / (n - 1) : 1; // acts that end
    if (act == "moving") return moving(t);
    if (act == "shooting") return shooting(i);
    if (act == "dying") return dying(e);
    if (act == "exploded") return exploded(e);
    if (act == "takeoff") return takeoff(e, h);
    if (act == "fly") return fly(t, h);
    if (act == "landing") return landing(e, h);
    if (act == "flydie") return flydie(e, h);
    if (act == "special") return special(t);
    // Serves "idle" and also names not listed above.
    return idle(t);
}

} // namespace artgen
