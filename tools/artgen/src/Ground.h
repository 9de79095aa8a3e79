#pragma once

#include "Canvas.h"
#include "MapDoc.h"
#include "Scenery.h"
#include "engine/Random.h"

namespace artgen {

// The ground of a map picture, each domain with its own: grass, sludge, dunes, steel tiles,
// open water, raked gravel, riveted plates, craters, lava cracks, living cells.
void paintField(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd);
// What a bridge crosses between its two ends: water, sludge, a void, lava, goo; it reaches at
// most `reach` to either side of the bridge.
void paintGap(cairo_t* cr, const Biome& b, const MapNode& from, const MapNode& to, double reach);
// The roads in the domain's paving, and a pad under every node that is on a road or a hive.
void paintRoads(cairo_t* cr, const MapDoc& m, const Biome& b);

// Distance from (x, y) to the segment from a to b.
double segmentDistance(double x, double y, const MapNode& a, const MapNode& b);

} // namespace artgen
