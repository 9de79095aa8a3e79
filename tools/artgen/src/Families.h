#pragma once

#include "Output.h"

#include <filesystem>

namespace artgen {

// One function per family of art; each writes its files through the output.
void drawHives(Output& out);
void drawIcons(Output& out);
void drawFlags(Output& out);
void drawPortraits(Output& out);
void drawGui(Output& out);
void drawDomains(Output& out);
void drawLootboxes(Output& out);
void drawSkills(Output& out);
void drawProps(Output& out);
void drawUnits(Output& out);
void drawEffects(Output& out);
// Pictures for every map document "map<N>.json" in the folder; returns how many maps.
int drawMaps(Output& out, const std::filesystem::path& mapsDir);

void writeContactSheet(const Output& out, const std::filesystem::path& file);

} // namespace artgen
