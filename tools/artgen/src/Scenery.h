#pragma once

#include "Canvas.h"
#include "engine/Random.h"

#include <cstdint>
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

// A stable seed from a name, so a picture draws the same on every run.
std::uint64_t seedOf(const std::string& name);

// The domain's landscape filling a w x h picture: sky, ridges, scenery, ground.
void drawLandscape(cairo_t* cr, int w, int h, const Biome& b, std::uint64_t seed);

// A soft blob of ground colour variation.
void groundPatch(cairo_t* cr, double x, double y, double r, Rgb c);

} // namespace artgen
