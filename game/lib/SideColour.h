#pragma once

// The colour a side reads as. Side art (hive bodies, squads) is drawn in one team colour and each
// side's copies are tinted by turning that colour's hue and then its saturation (the tint cache),
// so marks drawn in sideColour (HUD icons, sparks, chart bars) match the side's hives and squads
// whatever hue and saturation the side has.
//
//   icon->fillColor = sideColour(row.hue, row.saturation);

#include "engine/display/Geometry.h"

namespace game {

// The team colour of the generated side art: hue 125, saturation 0.72, value 0.8.
inline constexpr engine::Color kArtTeamColour{0.224f, 0.8f, 0.272f, 1};

// The team colour as a side's tinted copies show it.
engine::Color sideColour(double hue, double saturation);

} // namespace game
