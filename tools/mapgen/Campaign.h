#pragma once

// The campaign's maps: which domain holds which numbers, in mission order, and the design of
// every map.

#include "MapBuilder.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mapgen {

struct DomainMaps
{
    std::string domain;
    std::vector<int> maps; // mission order: the built-in numbers first, then the scanned ones rising
};

// The ten domains with their missions.
const std::vector<DomainMaps>& campaignOrder();

using Design = void (*)(MapBuilder&);
using Designs = std::map<int, Design>;

// Each domain's designs, by map number.
void jungleMaps(Designs& d);
void toxicMaps(Designs& d);
void desertMaps(Designs& d);
void techMaps(Designs& d);
void seaMaps(Designs& d);
void orientalMaps(Designs& d);
void industrialMaps(Designs& d);
void spaceMaps(Designs& d);
void doomMaps(Designs& d);
void alienMaps(Designs& d);

struct BuiltMap
{
    int number = 0;
    nlohmann::ordered_json doc;
    // The file's text as it is committed.
    std::string text() const { return doc.dump(2) + "\n"; }
};

// Builds every map of the campaign; `problems` receives every breach of the design rules.
std::vector<BuiltMap> buildCampaign(std::vector<std::string>& problems);

} // namespace mapgen
