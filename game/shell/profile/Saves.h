#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace game {

struct App;

inline constexpr const char* kSaveFile = "save04.json";
inline constexpr const char* kSettingsFile = "settings.json";

// Writes the profile to "save04.json", then the settings (with the current scaleGraphics) to
// "settings.json", each atomically and each with its "Saving(" log line. True when both were
// written. The quit path calls it too.
bool saveData(App& app);

// Reads both files from the documents folder. A missing or empty file leaves what is in memory; a
// file that does not decode is moved aside to "<name>.broken" first, so it is never overwritten.
// A stored profile is repaired field by field; a stored scale is used only when finite, 0.5..8.
void loadData(App& app);

} // namespace game
