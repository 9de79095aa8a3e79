#pragma once

// The one rule for every file the game keeps in the documents folder (the profile, the settings,
// the sound switches, the language choice): a file that does not decode is kept aside under a
// name of its own ("<name>.broken", "<name>.broken2" ...) and may then be written again; a file
// that exists but cannot be read (or moved aside) is never written over in this run. Each case
// gives one log line, starting with `logPrefix`.
//
//   const StoredFile stored = readStoredFile(documents, "lang.settings", "ombrelLang: ");
//   if (stored.record) use(*stored.record);
//   ... later: if (stored.writable) save(); else log("Saving(lang.settings): fail! ...");

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

struct StoredFile
{
    std::optional<nlohmann::json> record; // the file's record (a JSON object), when it had one
    bool writable = false;                // false: the file is there and was not read
    bool brokenCopy = false;              // the file did not decode and was kept aside
};

StoredFile readStoredFile(const std::filesystem::path& documentsDir, const std::string& name,
                          const std::string& logPrefix);

// The log line of a save refused because the stored file was not read (or there is no
// documents folder).
std::string refusedSaveLine(const std::filesystem::path& documentsDir, const std::string& name);

} // namespace game
