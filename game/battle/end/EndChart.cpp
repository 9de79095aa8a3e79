#include "game/battle/end/EndChart.h"

#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double kNarrowestColumn = 2;
// However many the columns, the last has faded in a little before 3 s.
constexpr double kColumnFadeMs = 100, kColumnTurnMs = 50, kLastColumnStartsMs = 2800;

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

std::vector<BattleSnapshot> chartColumns(const std::vector<BattleSnapshot>& snapshots, int limit)
{
    const std::size_t n = snapshots.size(),
                      columns = std::min(n, static_cast<std::size_t>(std::max(1, limit)));
    if (columns == n) return snapshots;
    std::vector<BattleSnapshot> out(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        const std::size_t from = j * n / columns, to = (j + 1) * n / columns;
        const double count = static_cast<double>(to - from);
        BattleSnapshot& column = out[j];
        for (std::size_t i = from; i < to; ++i)
            for (int side : {1, 2}) {
                column.hives[side] += sideValue(snapshots[i].hives, side) / count;
                column.nanos[side] += sideValue(snapshots[i].nanos, side) / count;
            }
        for (int side : {1, 2}) column.hives[side] = std::round(column.hives[side]);
    }
    return out;
}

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
    const std::vector<BattleSnapshot> columns =
        chartColumns(snapshots, static_cast<int>(std::floor(g.width / kNarrowestColumn)));
    g.columns = static_cast<int>(columns.size());
    double highest = 20;
    for (const BattleSnapshot& s : columns)
        highest = std::max(highest, std::ceil(sideValue(s.hives, 1) + sideValue(s.hives, 2) +
                                              (sideValue(s.nanos, 1) + sideValue(s.nanos, 2)) / 10));
    g.rows = highest;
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
    const std::vector<BattleSnapshot> columns = chartColumns(snapshots, g.columns);
    const double turn = g.columns > 0 ? std::min(kColumnTurnMs, kLastColumnStartsMs / g.columns) : 0;
    for (int i = 1; i <= g.columns; ++i) {
        auto column = makeColumn(g, columns[static_cast<std::size_t>(i - 1)], colours);
        column->x = (i - 1) * g.cw + g.cw / 2;
        column->alpha = 0;
        chart->insert(column);
        engine::TransitionOptions fade;
        fade.time = kColumnFadeMs;
        fade.delay = i * turn;
        runtime.transitions().to(column, {{"alpha", 1}}, fade);
    }
    return chart;
}

} // namespace game
