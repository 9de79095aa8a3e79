#pragma once

#include "Output.h"

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// One function per family of art; each writes its files through the output.
void drawHives(Output& out);
void drawIcons(Output& out);
void drawFlags(Output& out);
void drawPortraits(Output& out);
// One commander's portrait as the portraits show it: 600 x 900 units, head centred at (300, 380).
void drawCommanderPortrait(cairo_t* cr, const std::string& id, const std::string& emotion);
// The same drawing as the 600 x 900 leader portrait "image/leaders/<id>_<emotion>.png".
void drawLeaderPortrait(cairo_t* cr, const std::string& id, const std::string& emotion);
// The commander scenes: two pictures and a thumbnail per commander, their backdrop, mask and lock.
void drawScenes(Output& out);
void drawGui(Output& out);
void drawDomains(Output& out);
void drawLootboxes(Output& out);
void drawSkills(Output& out);
void drawProps(Output& out);
void drawUnits(Output& out);
void drawEffects(Output& out);
// The two pictures of one map document "map<N>.json"; false when the file is not named so.
bool drawMap(Output& out, const std::filesystem::path& file);
// Pictures for every map document "map<N>.json" in the folder; returns how many maps.
int drawMaps(Output& out, const std::filesystem::path& mapsDir);
// The map documents of a folder by rising number, and the pictures they are painted into.
std::vector<std::filesystem::path> mapDocuments(const std::filesystem::path& mapsDir);
std::vector<std::string> mapPictureNames(const std::filesystem::path& mapsDir);

void writeContactSheet(const Output& out, const std::filesystem::path& file);

} // namespace artgen
