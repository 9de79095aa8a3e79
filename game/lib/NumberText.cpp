/*
 * Formats doubles as text, with negative zero normalised to zero.
 */
#include "game/lib/NumberText.h"

#include <cstdio>

namespace game {

std::string formatNumber(double value)
{
    // The longest finite result, such as -1.2345678901234e+100, has 21 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", value == 0 ? 0.0 : value); // no "-0"
    return text;
}

} // namespace game
