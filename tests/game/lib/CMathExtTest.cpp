/*
 * Checks a point-in-polygon test that works by counting edge crossings, where an odd count means
 * inside. A table of points around one square fixes the border rule, a self-crossing star shows
 * what an even count does, and short point lists show the minimum size. The tests share just the
 * constant square.
 */
#include "game/lib/ombrelMath.h"

#include <cmath>
#include <gtest/gtest.h>

using game::CMathExt;
using game::MathPoint;

namespace {

const std::vector<MathPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct InsideCase
{
    const char* name;
    MathPoint point;
    bool inside;
};

class InsidePolygonSquareTest : public testing::TestWithParam<InsideCase>
{
};

TEST_P(InsidePolygonSquareTest, FollowsTheHalfOpenCrossingRule)
{
    EXPECT_EQ(CMathExt().insidePolygon(kSquare, GetParam().point), GetParam().inside);
}

// Borders are half open: x = 0 and y = 0 count as outside, x = 10 and y = 10 as inside. A second
// square sharing the right edge would therefore not claim the same border point.
INSTANTIATE_TEST_SUITE_P(
    Table, InsidePolygonSquareTest,
    testing::Values(InsideCase{"Centre", {5, 5}, true}, InsideCase{"RightOfIt", {15, 5}, false},
                    InsideCase{"LeftOfIt", {-5, 5}, false}, InsideCase{"OnLeftEdge", {0, 5}, false},
                    InsideCase{"OnRightEdge", {10, 5}, true}, InsideCase{"OnLowerEdge", {5, 0}, false},
                    InsideCase{"OnUpperEdge", {5, 10}, true}, InsideCase{"AboveIt", {5, 11}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CMathExtTest, StarLeavesItsCentralPentagonOutside)
{
    std::vector<MathPoint> tips;
    for (int k = 0; k < 5; ++k) {
        // The tips lie on a circle of radius 100 in 72 degree steps from the top, so k = 0 gives
        // (0, 100). The inner pentagon ends near y = 31, which puts (0, 80) in the arm.
        const double a = M_PI / 2 + k * 2 * M_PI / 5;
        tips.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    // Star order: each tip joined to the second next.
    const std::vector<MathPoint> star = {tips[0], tips[2], tips[4], tips[1], tips[3]};
    const CMathExt math;
    EXPECT_FALSE(math.insidePolygon(star, {0, 0})) << "the centre is crossed twice";
    EXPECT_TRUE(math.insidePolygon(star, {0, 80})) << "inside the upper arm";
    EXPECT_FALSE(math.insidePolygon(star, {0, 200}));
}

TEST(CMathExtTest, FewerThanThreePointsContainNothing)
{
    const CMathExt math;
    EXPECT_FALSE(math.insidePolygon({}, {0, 0}));
    EXPECT_FALSE(math.insidePolygon({{0, 0}}, {0, 0}));
    // Two points make one edge walked both ways; rounding puts the two crossings on either side
    // of this point, so only the size rule keeps it outside.
    const MathPoint a{44.30800646815652, -54.24755574590947};
    const MathPoint b{89.05413911078446, 80.28549152229672};
    EXPECT_FALSE(math.insidePolygon({a, b}, {45.676789906511644, -50.13219211252279}));
}

} // namespace
