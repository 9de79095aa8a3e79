#pragma once

#include <string>

namespace game {

// A number as texts show it: the shortest form with up to 14 significant digits, whole values
// without a decimal point.
std::string formatNumber(double value);

} // namespace game
