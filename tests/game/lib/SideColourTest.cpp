// The colours the sides' hives and squads show: every two sides of one battle (neutral and the
// eight sides a map can start) are told apart at a glance.

#include "game/lib/SideColour.h"

#include "game/shell/rules/Rules.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

// CIE L*a*b* of an sRGB colour (D65).
std::array<double, 3> lab(const engine::Color& c)
{
    const auto linear = [](double u) {
        return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(SideColourTest, EverySideOfABattleShowsAColourOfItsOwn)
{
    const Rules rules;
    // A distance of about 2 is just noticeable side by side; small figures on a busy ground need
    // far more.
    constexpr double kAtAGlance = 35;
    for (int a = 0; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            const GidStats& ra = rules.gid_stats[static_cast<std::size_t>(a)];
            const GidStats& rb = rules.gid_stats[static_cast<std::size_t>(b)];
            const auto la = lab(sideColour(ra.hue, ra.saturation)),
                       lb = lab(sideColour(rb.hue, rb.saturation));
            const double distance = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
            EXPECT_GE(distance, kAtAGlance) << "sides " << a << " and " << b;
        }
}

} // namespace
} // namespace game
