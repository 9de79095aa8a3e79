#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace game {

struct App;

inline constexpr const char* kSaveFile = "save04.json";
inline constexpr const char* kSettingsFile = "settings.json";

// Saves the profile to "save04.json", then the settings (with the current scaleGraphics) to
// "settings.json" (only when its content changed). The texts are made and written off the
// frame by the App's saver, atomically, each with its "Saving(" log line once written; of
// saves following each other quickly only the latest state is written. A file that exists but
// was never read (or could not be) is not saved over (logged). True when both writes were
// handed over. The quit path calls it too, then waits for the writes.
bool saveData(App& app);
// Blocks until every write handed over has ended; true when all of them succeeded.
bool waitForSaves(App& app);

// Reads both files from the documents folder. A missing or empty file leaves what is in memory; a
// file that does not decode (or nests too deep) is moved aside to "<name>.broken" (then
// ".broken2" ...) first, so it is never overwritten; a file that cannot be read is left alone and
// never saved over (logged, and a toast for the profile). A stored profile is repaired field by
// field; a stored scale is used only when finite, 0.5..8.
void loadData(App& app);

// Reads "settings.json" into settings_obj and puts its settings to work: the asset address and
// the tint cache's cap, each unless the command line gave it (the scale waits for loadData).
// The start-up runs it before the loader, so the settings hold from the first frame. True when
// a stored record was read.
bool loadSettingsFile(App& app);
// A realtime service was named, by --relay or by a usable "relay" of "settings.json".
bool relayAddressSet(const App& app);

} // namespace game
