#pragma once

// Easing functions on normalised progress: p in 0..1 maps to 0..1 at the ends (back easings
// overshoot in between). Penner's formulas; "outIn" is the mirrored combination: the out
// easing on the first half, the in easing on the second.

#include <string_view>

namespace engine {

using Easing = double (*)(double p);

namespace easing {
double linear(double p);
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double outInQuad(double p);
double inExpo(double p);
double outExpo(double p);
double inOutExpo(double p);
double outInExpo(double p);
double inBack(double p);
double outBack(double p);
double inOutBack(double p);
double outInBack(double p);
} // namespace easing

// By the game's names ("linear", "inQuad", "outInBack" ...); null for an unknown name.
Easing easingByName(std::string_view name);

} // namespace engine
