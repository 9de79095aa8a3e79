#pragma once

#include "Canvas.h"

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

// What the map pictures need of a map document.
struct MapNode
{
    std::string id, utype;
    double x = 0, y = 0;
    bool bare = false; // a point on no road (a room corner): nothing is painted for it
};

using NodePair = std::pair<std::size_t, std::size_t>; // node indexes

struct MapDoc
{
    int number = 0;
    std::string domain;
    std::vector<MapNode> nodes;
    std::vector<NodePair> roads;                 // each road once
    std::vector<NodePair> bridges;               // each bridge's two ends: a gap in the roads
    std::vector<std::vector<std::size_t>> rooms; // corner nodes
    std::vector<double> rails;                   // wheel lines of the trains
    struct Platform
    {
        std::size_t a, b; // node indexes
        bool stairs = false;
        double thickness = 10;
    };
    std::vector<Platform> platforms; // laid in the editor (keys F, G, K)
};

// "map<N>.json" with N made of 1 to 3 digits; 0 for any other name.
int mapNumber(const std::string& fileName);
MapDoc readMap(const std::filesystem::path& file, int number);
MapDoc parseMap(const nlohmann::json& doc, int number);

// A map's two pictures, 2048 x 1024, as every shipped map is painted: the background (the
// domain's ground, its roads, the gaps its bridges cross, its rooms' floors and scenery clear of
// all of them) and the transparent front (decorations overhanging the edges). The map's number
// seeds the scenery, so one document always gives the same pictures.
struct MapPictures
{
    Canvas background, front;
};
MapPictures paintMapPictures(const MapDoc& m);
// Only the domain's ground of the background, with nothing on it.
Canvas paintMapGround(const MapDoc& m);

} // namespace artgen
