#pragma once

// What a scenery prop is in the map document, for the battle that builds it and the editor that
// places it: the kinds a stuff record may name and the record a dropped prop gets.
//
//   battle.addStuff(newPropRecord("cannon", x, y, domain));   // the editor's palette drop
//
// A record of any other kind is kept and saved back but shows nothing.

#include "game/battle/map/MapDocument.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 8> kPropKinds = {"cannon", "oilpump", "spine", "fan",
                                                               "hely",   "train",   "plane", "cloud"};

// Kinds whose size follows the record's `scale` (setScale); the others keep their own.
bool propTakesScale(std::string_view utype);

// The record a prop dropped at (x, y) gets: cannons at 1.5 their size, everything else at 1; alien
// maps have no fans, so one becomes a spine there.
MapProp newPropRecord(std::string_view kind, double x, double y, std::string_view domain);

} // namespace game
