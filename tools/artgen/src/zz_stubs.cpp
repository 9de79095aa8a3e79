/*
 * Defines four drawing steps that write nothing; drawMaps returns 0.
 */
#include "Families.h"
namespace artgen {
void drawPortraits(Output&) {}
void drawDomains(Output&) {}
void drawProps(Output&) {}
int drawMaps(Output&, const std::filesystem::path&) { return 0; }
}
