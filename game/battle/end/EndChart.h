#pragma once

// The chart of an ended battle: one column per second of battle (its snapshots), each a stack of
// squares for the hives of sides 1 and 2 and above them two bars for the sides' squad amounts. A
// long battle groups its seconds so that every column is at least two units wide.
// Screen units; the chart's origin is the bottom-left corner of its area, heights grow upwards
// (negative y).
//
//   const ChartGeometry g = chartGeometry(W, H, sg, stats.snapshots);
//   page->insert(makeChart(runtime, g, stats.snapshots, {battle.sideColourOf(1), battle.sideColourOf(2)}));

#include "engine/display/Geometry.h"
#include "game/battle/world/BattleStats.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Group;
class Runtime;
} // namespace engine

namespace game {

struct ChartGeometry
{
    double width = 1, height = 1; // the area, never below one unit
    int columns = 0;              // one per snapshot, or per group of them on a long battle
    double rows = 20;             // the vertical maximum: at least 20
    double cw = 0, rh = 0;        // column width, row height
    double c = 0;                 // the cell: the smaller of the two, rounded down
    double originX = 0, originY = 0;
};

ChartGeometry chartGeometry(double screenW, double screenH, double sg,
                            const std::vector<BattleSnapshot>& snapshots);

// The snapshots in at most `limit` columns of consecutive seconds, each the mean of its seconds
// (hives rounded to whole hives); as they are when they fit.
std::vector<BattleSnapshot> chartColumns(const std::vector<BattleSnapshot>& snapshots, int limit);

// A side's value in a snapshot map; a missing side counts 0.
double sideValue(const std::map<int, double>& values, int side);

// The colours of sides 1 and 2, as their hives and squads show them.
using SideColours = std::array<engine::Color, 2>;

// The chart's group at the geometry's origin: the grid (only its frame without snapshots) and the
// columns, each fading in 50 ms after the one before, or sooner, so that all have come within 3 s.
std::shared_ptr<engine::Group> makeChart(engine::Runtime& runtime, const ChartGeometry& g,
                                         const std::vector<BattleSnapshot>& snapshots,
                                         const SideColours& colours);

} // namespace game
