#pragma once

// Names of the tinted copies in the documents folder. Numbers are written in their shortest
// form with up to 14 significant digits (260, 1.5, -5); the joined name is then normalised
// (blanks and "-" to "_", "/" dropped, A to Z lower-cased, quotes and "#" dropped).
//   tintedSheetName("l2", 260, 1)                 -> "l2_260x1.png"
//   tintedImageName("image/flags/l2.png", 0, -5)  -> "0x_5ximageflagsl2.png"

#include <string>
#include <string_view>

namespace game {

std::string tintedSheetName(std::string_view sheetId, double hue, double saturation);
std::string tintedImageName(std::string_view path, double hue, double saturation);
// Whether a documents file name has the form of a tinted copy (for the cache's size cap).
bool isTintCopyName(std::string_view name);

} // namespace game
