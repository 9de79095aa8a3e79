#pragma once

#include "game/shell/profile/LoginObj.h"

#include <nlohmann/json.hpp>

namespace game {

struct Rules;

// The file form of the profile: its fields by name, absent ones left out, unknown stored fields
// written back as they were.
nlohmann::json profileToJson(const LoginObj& profile);
// A stored profile, repaired field by field: a missing or mistyped field gets the new-player
// value (logged), counters that are not whole numbers are dropped, unknown fields are kept.
LoginObj profileFromJson(const nlohmann::json& stored, const Rules& rules);

nlohmann::json settingsToJson(const SettingsObj& settings);
SettingsObj settingsFromJson(const nlohmann::json& stored);

} // namespace game
