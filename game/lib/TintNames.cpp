/*
 * Builds the file names of tinted copies and recognises them again. Both builders join the numbers
 * and the source name and pass the result through get_name_id; isTintCopyName works on that
 * normalised form, so a change to either pattern must be made on both sides.
 */
#include "game/lib/TintNames.h"

#include "game/lib/NumberText.h"
#include "game/lib/ombrelLang.h"

#include <cstdio>

namespace game {

namespace {

// A number as tintedXxxName writes it, after normalisation ("-" became "_").
bool isNumberText(std::string_view s)
{
    // Only a leading sign is stripped; underscores further in are accepted for exponents, as 1e-05
    // is written 1e_05.
    if (s.starts_with('_')) s.remove_prefix(1);
    if (s.empty()) return false;
    bool digit = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != '+' && c != '_')
            return false;
    }
    return digit;
}

} // namespace

std::string tintedSheetName(std::string_view sheetId, double hue, double saturation)
{
    return get_name_id(std::string(sheetId) + "_" + formatNumber(hue) + "x" + formatNumber(saturation) +
                       ".png");
}

std::string tintedImageName(std::string_view path, double hue, double saturation)
{
    return get_name_id(formatNumber(hue) + "x" + formatNumber(saturation) + "x" + std::string(path));
}

bool isTintCopyName(std::string_view name)
{
    if (!name.ends_with(".png")) return false;
    // An image copy: <hue>x<saturation>x<path>.
    if (const auto x1 = name.find('x'); x1 != std::string_view::npos && isNumberText(name.substr(0, x1))) {
        const auto x2 = name.find('x', x1 + 1);
        // In "0x_5ximageflagsl2.png" the first two x's enclose "_5", and at least one character of
        // path must remain before ".png".
        if (x2 != std::string_view::npos && isNumberText(name.substr(x1 + 1, x2 - x1 - 1)) &&
            x2 + 1 < name.size() - 4)
            return true;
    }
    // A sheet copy: <id>_<hue>x<saturation>.png.
    const std::string_view stem = name.substr(0, name.size() - 4);
    // Searched from the end because the sheet id may itself contain an x.
    const auto x = stem.rfind('x');
    if (x == std::string_view::npos || !isNumberText(stem.substr(x + 1))) return false;
    const std::string_view before = stem.substr(0, x);
    // Each underscore is tried, as ids may contain some: in "big_l2_260" the tail "l2_260" fails
    // and "260" matches. An underscore at position 0 would leave no id, so it does not count.
    for (std::size_t u = before.find('_'); u != std::string_view::npos; u = before.find('_', u + 1))
        if (u > 0 && isNumberText(before.substr(u + 1))) return true;
    return false;
}

} // namespace game
