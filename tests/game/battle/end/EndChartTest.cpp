// The battle chart: its geometry from the snapshots and what one column draws.

#include "game/battle/end/EndChart.h"

#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "support/AppFixture.h"

#include <gmock/gmock.h>

namespace game {
namespace {

// Checks the battle chart in its two stages: chartGeometry() turns the screen size, a scale and
// the snapshots into plain numbers, and makeChart() turns those numbers and the same snapshots
// into display objects. The geometry tests compare the numbers directly. The drawing tests run on
// the app fixture, pick the children out by type and step frames to watch the columns fade in. The
// geometry and the chart have to be given the same snapshots, since the number of columns and
// their cell size come from them.
BattleSnapshot snapshot(double hives1, double hives2, double nanos1, double nanos2)
{
    BattleSnapshot s;
    // A zero leaves the side out of the map altogether, so snapshot(3, 2, 55, 0) has no population
    // entry for side 2 rather than an entry of 0.
    if (hives1) s.hives[1] = hives1;
    if (hives2) s.hives[2] = hives2;
    if (nanos1) s.nanos[1] = nanos1;
    if (nanos2) s.nanos[2] = nanos2;
    s.hives[3] = 50; // other sides do not count
    return s;
}

// Looks at direct children and keeps their display order, so the tests can tell a box by its
// index. What lies inside a column's group is not found from the chart itself.
template <class T> std::vector<std::shared_ptr<T>> childrenOf(const engine::Group& g)
{
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : g.children())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
}

TEST(ChartGeometryTest, AreaColumnsRowsAndCell)
{
    // 1280 x 720 at scale 2: the area is 600 x 500.
    const std::vector<BattleSnapshot> few = {snapshot(2, 3, 40, 30), snapshot(3, 2, 55, 0)};
    // The expected size fits 340 x scale taken off the width and 110 x scale off the height: 1280
    // - 680 = 600 and 720 - 220 = 500. The origin (340, 610) is the bottom left corner of that
    // area, centred on the screen.
    ChartGeometry g = chartGeometry(1280, 720, 2, few);
    EXPECT_EQ(g.width, 600);
    EXPECT_EQ(g.height, 500);
    EXPECT_EQ(g.columns, 2);
    // The taller snapshot needs 2 + 3 hives and 70 / 10 squads' worth, 12 rows in all, so the
    // minimum of 20 decides and a row is 500 / 20 = 25 high.
    EXPECT_EQ(g.rows, 20) << "at least 20 rows";
    EXPECT_EQ(g.cw, 300);
    EXPECT_EQ(g.rh, 25);
    EXPECT_EQ(g.c, 25);
    EXPECT_EQ(g.originX, 340);
    EXPECT_EQ(g.originY, 610);

    // 10 + 12 hives and (101 + 50) / 10 = 15.1 squads' worth: 38 rows after rounding up.
    const std::vector<BattleSnapshot> many(7, snapshot(10, 12, 101, 50));
    g = chartGeometry(1280, 720, 2, many);
    EXPECT_EQ(g.rows, 38);
    EXPECT_DOUBLE_EQ(g.rh, 500.0 / 38);
    EXPECT_EQ(g.c, 13) << "the smaller of 85.7 and 13.2, rounded down";
}

TEST(ChartGeometryTest, NoSnapshotsAndATinyScreenStayDrawable)
{
    // Taking the margins off 300 x 100 at scale 2 would leave negative sizes, so both are held at
    // 1. With no columns the column width has to come out as 0 and not as a division by zero.
    const ChartGeometry g = chartGeometry(300, 100, 2, {});
    EXPECT_EQ(g.width, 1);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.columns, 0);
    EXPECT_EQ(g.cw, 0);
    EXPECT_EQ(g.c, 0);
}

using ChartTest = test::AppFixture;

TEST_F(ChartTest, WithoutSnapshotsOnlyTheFrameIsDrawn)
{
    const ChartGeometry g = chartGeometry(1280, 720, 2, {});
    const auto chart = makeChart(runtime, g, {}, {});
    EXPECT_EQ(chart->numChildren(), 4u) << "four sides, no grid inside, no column";
    EXPECT_EQ(childrenOf<engine::Line>(*chart).size(), 4u);
}

TEST_F(ChartTest, AColumnStacksHivesThenPopulationBarsAndFadesInAfterItsTurn)
{
    const std::vector<BattleSnapshot> snaps = {snapshot(1, 1, 0, 0), snapshot(2, 1, 40, 20)};
    const ChartGeometry g = chartGeometry(1280, 720, 2, snaps);
    const SideColours colours = {engine::Color{0.1f, 0.8f, 0.3f, 1}, engine::Color{0.9f, 0.4f, 0.2f, 1}};
    const auto chart = makeChart(runtime, g, snaps, colours);
    EXPECT_EQ(chart->x, g.originX);
    EXPECT_EQ(chart->y, g.originY);
    EXPECT_EQ(childrenOf<engine::Line>(*chart).size(), 3u + 21u) << "n + 1 columns, V + 1 rows";

    const auto columns = childrenOf<engine::Group>(*chart);
    ASSERT_EQ(columns.size(), 2u);
    const engine::Group& second = *columns[1];
    // A column's group stands at the middle of its column: one full width of 300 plus half of the
    // next.
    EXPECT_EQ(second.x, 300 + 150);
    const auto boxes = childrenOf<engine::Rect>(second);
    ASSERT_EQ(boxes.size(), 5u) << "three hive squares, two bars";
    const engine::Color one = colours[0], two = colours[1];
    const double c = g.c; // 25
    struct Box
    {
        double bottom, h;
        engine::Color colour;
    };
    // Bottom edges and heights are measured upwards from the base. With c = 25 the three hives
    // reach 75, a gap of 1 follows, and 40 nanos make a bar of 100 from 76 to 176; the bar of the
    // 20 nanos stands on it.
    const Box expected[] = {{0, c, one},
                            {c, c, one},
                            {2 * c, c, two},
                            {3 * c + 1, 40 * c / 10, one},
                            {3 * c + 1 + 40 * c / 10, 20 * c / 10, two}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        EXPECT_DOUBLE_EQ(boxes[i]->w, c);
        EXPECT_DOUBLE_EQ(boxes[i]->h, expected[i].h);
        // A rectangle is placed by its centre and y grows downwards, so the bar from 76 to 176 has
        // y = -126.
        EXPECT_DOUBLE_EQ(boxes[i]->y, -(expected[i].bottom + expected[i].h / 2)) << "upwards from the base";
        EXPECT_EQ(boxes[i]->fillColor, expected[i].colour) << "in the colour of its side";
    }
    EXPECT_EQ(boxes[0]->strokeWidth, 1) << "hive squares are outlined";
    EXPECT_EQ(boxes[3]->strokeWidth, 0);

    // Column i fades in over 100 ms after i x 50 ms.
    EXPECT_EQ(columns[0]->alpha, 0);
    frames(4); // 167 ms
    EXPECT_EQ(columns[0]->alpha, 1);
    EXPECT_LT(columns[1]->alpha, 1);
    frames(2);
    EXPECT_EQ(columns[1]->alpha, 1);
}

// Twelve minutes of battle: 739 seconds on an area 940 units wide. The seconds are grouped into
// columns at least two units wide, each the mean of its seconds, and all fade in within 3 s.
TEST_F(ChartTest, ALongBattleGroupsItsSecondsIntoColumnsThatFitAndFadeInWithinThreeSeconds)
{
    std::vector<BattleSnapshot> snaps;
    // One column a second would be 940 / 739, about 1.27 units wide, which is under the minimum of
    // two. The hive count changes halfway, so the first and last columns average equal seconds and
    // keep whole counts of 1 and 5.
    for (int i = 0; i < 739; ++i) snaps.push_back(snapshot(i < 370 ? 1 : 5, 2, 40, 20));
    const ChartGeometry g = chartGeometry(1280, 720, 1, snaps);
    EXPECT_EQ(g.width, 940);
    EXPECT_GT(g.columns, 0);
    EXPECT_LE(g.columns, 470);
    EXPECT_GE(g.cw, 2);
    EXPECT_GE(g.c, 2) << "every square and bar shows";

    const auto chart = makeChart(runtime, g, snaps, {});
    const auto columns = childrenOf<engine::Group>(*chart);
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(g.columns));
    EXPECT_EQ(childrenOf<engine::Rect>(*columns.front()).size(), 1u + 2u + 2u) << "1 and 2 hives, two bars";
    EXPECT_EQ(childrenOf<engine::Rect>(*columns.back()).size(), 5u + 2u + 2u) << "5 and 2 hives, two bars";
    // 72 frames are three seconds at 24 frames a second.
    frames(72);
    for (std::size_t i = 0; i < columns.size(); ++i) ASSERT_EQ(columns[i]->alpha, 1) << "column " << i;
}

} // namespace
} // namespace game
