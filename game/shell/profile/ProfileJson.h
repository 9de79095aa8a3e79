#pragma once

#include "game/shell/profile/LoginObj.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct Rules;

// The file form of the profile without its battle records (`maps_stats`, which the saver writes
// from their kept texts): its fields by name, absent ones left out, unknown stored fields
// written back as they were.
nlohmann::json profileFieldsToJson(const LoginObj& profile);
// A stored profile, repaired field by field: a missing or mistyped field gets the new-player
// value (logged), counters that are not whole numbers are dropped, unknown fields are kept.
LoginObj profileFromJson(const nlohmann::json& stored, const Rules& rules);

nlohmann::json settingsToJson(const SettingsObj& settings);
// Takes the settings it can use (a scale within 0.5..8, an http or https asset address, a tint
// cap in megabytes, an http or https community link); other fields, and values it cannot use, are kept as
// they are (logged).
SettingsObj settingsFromJson(const nlohmann::json& stored);

// An asset base address: an http or https address with something after the scheme and no
// blanks, given a trailing "/" when it lacks one; none otherwise.
std::optional<std::string> assetBaseAddress(std::string_view text);
// The text when it is an http:// or https:// address without blanks or control characters.
std::optional<std::string> webAddress(std::string_view text);
inline constexpr double kMaxTintCacheMb = 1 << 20;
bool isTintCacheMegabytes(double mb);

} // namespace game
