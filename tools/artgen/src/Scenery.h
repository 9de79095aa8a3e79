#pragma once

#include "Canvas.h"
#include "engine/Random.h"

#include <string>

namespace artgen {

// Colours and objects of one domain's landscape, shared by the domain pictures and the maps.
struct Biome
{
    std::string id;
    Rgb sky0, sky1;     // top and bottom of the sky
    Rgb far, mid, near; // ground layers
    Rgb road, accent;
};

const Biome& biomeOf(const std::string& domain);

// One scenery object standing at (x, y) (its foot), size factor s.
void drawSceneryItem(cairo_t* cr, const Biome& b, double x, double y, double s, engine::Random& rnd);

// A soft blob of ground colour variation.
void groundPatch(cairo_t* cr, double x, double y, double r, Rgb c);

} // namespace artgen
