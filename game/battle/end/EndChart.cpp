/*
 * Turns the battle's snapshots into a chart in two stages. chartGeometry first measures the area,
 * the vertical scale and the cell size, and then makeChart draws the grid and the stacked columns
 * from those numbers alone. Both stages must get the same snapshots, because the geometry's column
 * count is what bounds the reading of the vector. Heights are counted in cells: a hive fills one
 * and ten units of nanos fill another.
 */
#include "game/battle/end/EndChart.h"

#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void addGridLine(engine::Group& chart, engine::Point from, engine::Point to)
{
    auto line = chart.add<engine::Line>(from, to);
    line->alpha = 0.2;
}

void addGrid(engine::Group& chart, const ChartGeometry& g)
{
    if (g.columns == 0) {
        // Nothing to divide: the area's frame alone.
        for (double x : {0.0, g.width}) addGridLine(chart, {x, 0}, {x, -g.height});
        for (double y : {0.0, -g.height}) addGridLine(chart, {0, y}, {g.width, y});
        return;
    }
    // One line more than there are columns, so both outer edges are drawn.
    for (int i = 0; i <= g.columns; ++i) addGridLine(chart, {i * g.cw, 0}, {i * g.cw, -g.height});
    // The cast loses nothing for a geometry from chartGeometry, where rows is either 20 or a
    // rounded-up whole number.
    for (int j = 0; j <= static_cast<int>(g.rows); ++j)
        addGridLine(chart, {0, -j * g.rh}, {g.width, -j * g.rh});
}

// A box of the given size whose bottom edge lies `bottom` units above the column's base.
std::shared_ptr<engine::Rect> addBox(engine::Group& column, double w, double h, double bottom,
                                     engine::Color fill)
{
    auto box = column.add<engine::Rect>(w, h);
    // The box is placed by its centre, hence the half height: a box 22 high with its bottom at 44
    // gets y = -55.
    box->y = -(bottom + h / 2);
    box->fillColor = fill;
    return box;
}

std::shared_ptr<engine::Group> makeColumn(const ChartGeometry& g, const BattleSnapshot& snap,
                                          const SideColours& colours)
{
    const auto sideColour = [&colours](int side) { return colours[side == 1 ? 0 : 1]; };
    auto column = std::make_shared<engine::Group>();
    // top runs on across both sides, so side 2's squares start where side 1's end; it grows by one
    // cell per square.
    double top = 0;
    for (int side : {1, 2}) {
        const int hives = static_cast<int>(sideValue(snap.hives, side));
        for (int k = 0; k < hives; ++k, top += g.c) {
            auto square = addBox(*column, g.c, g.c, top, sideColour(side));
            square->strokeColor = {0.5f, 0.5f, 0.5f, 1};
            square->strokeWidth = 1;
        }
    }
    double bottom = top + 1;
    for (int side : {1, 2}) {
        // Ten nanos are as tall as one hive square: 25 nanos at a cell of 22 give a bar of 55
        // units. The same division by 10 stands in chartGeometry, and the two must agree or the
        // columns no longer fit the scale.
        const double h = sideValue(snap.nanos, side) * g.c / 10;
        if (h <= 0) continue;
        addBox(*column, g.c, h, bottom, sideColour(side));
        bottom += h;
    }
    return column;
}

} // namespace

double sideValue(const std::map<int, double>& values, int side)
{
    auto it = values.find(side);
    return it == values.end() ? 0 : it->second;
}

ChartGeometry chartGeometry(double screenW, double screenH, double sg,
                            const std::vector<BattleSnapshot>& snapshots)
{
    ChartGeometry g;
    g.width = std::max(1.0, screenW - 340 * sg);
    g.height = std::max(1.0, screenH - 110 * sg);
    g.columns = static_cast<int>(snapshots.size());
    double highest = 20;
    // The tallest column sets the scale. Hives 6 and 5 with nanos 80 and 45 make 11 + 12.5 = 23.5,
    // rounded up to 24 rows; anything below 20 leaves the minimum standing.
    for (const BattleSnapshot& s : snapshots)
        highest = std::max(highest, std::ceil(sideValue(s.hives, 1) + sideValue(s.hives, 2) +
                                              (sideValue(s.nanos, 1) + sideValue(s.nanos, 2)) / 10));
    g.rows = highest;
    // Without snapshots the cell sizes stay 0, which also avoids dividing by zero columns. With 40
    // columns on a width of 900 and 24 rows on a height of 600, cw is 22.5, rh is 25 and c is 22.
    if (g.columns > 0) {
        g.cw = g.width / g.columns;
        g.rh = g.height / g.rows;
        g.c = std::floor(std::min(g.cw, g.rh));
    }
    g.originX = screenW / 2 - g.width / 2;
    g.originY = screenH / 2 + g.height / 2;
    return g;
}

std::shared_ptr<engine::Group> makeChart(engine::Runtime& runtime, const ChartGeometry& g,
                                         const std::vector<BattleSnapshot>& snapshots,
                                         const SideColours& colours)
{
    auto chart = std::make_shared<engine::Group>();
    chart->x = g.originX;
    chart->y = g.originY;
    addGrid(*chart, g);
    for (int i = 1; i <= g.columns; ++i) {
        auto column = makeColumn(g, snapshots[static_cast<std::size_t>(i - 1)], colours);
        // The column's origin is the middle of its slot, since the boxes are centred on x = 0:
        // with cw 22.5 the third column stands at 56.25.
        column->x = (i - 1) * g.cw + g.cw / 2;
        column->alpha = 0;
        chart->insert(column);
        engine::TransitionOptions fade;
        fade.time = 100;
        fade.delay = i * 50.0;
        runtime.transitions().to(column, {{"alpha", 1}}, fade);
    }
    return chart;
}

} // namespace game
