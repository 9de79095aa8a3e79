/*
 * Loads the profile and settings from the documents folder and hands their saves to the App's
 * background saver. A set of file names in the App links the two directions: reading a file marks
 * it writable or not, and saving consults that mark first. Saving builds the profile's fields on
 * the calling thread and leaves the map records to the writer. Loading the settings also applies
 * them, with command line values taking priority. The rules must be loaded before loadData, which
 * checks the profile against them.
 */
#include "game/shell/profile/Saves.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/lib/StoredFile.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"
#include "game/shell/profile/ProfileJson.h"
#include "game/shell/startup/CommandLine.h"
#include "game/shell/startup/Startup.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace game {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Writes on one line, and replaces invalid UTF-8 in a string instead of throwing, so a damaged
// name can't stop a save.
std::string compact(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// This run may write a documents file it read, found missing or wrote itself; one that exists
// and was never read (or could not be) is never saved over.
bool mayWrite(App& app, const std::string& name)
{
    if (app.documentsDir.empty()) return false;
    if (app.writableDocuments.count(name)) return true;
    std::error_code error;
    // A file that is there, or whose state can't be determined, counts as not ours to write; only
    // a clear "not found" passes.
    if (fs::status(app.documentsDir / name, error).type() != fs::file_type::not_found) return false;
    // Remembered at once, because after the first save the file exists and the test above would
    // refuse the next one.
    app.writableDocuments.insert(name);
    return true;
}

// The stored record of a documents file (see readStoredFile); the toast says when the profile
// was there but could not be read.
std::optional<json> readStoredRecord(App& app, const std::string& name)
{
    StoredFile stored = readStoredFile(app.documentsDir, name, "loadData: ");
    if (stored.writable) {
        app.writableDocuments.insert(name);
    } else if (!app.documentsDir.empty()) {
        // Withdraws a permission from an earlier read, so a file that can no longer be read isn't
        // overwritten by later saves.
        app.writableDocuments.erase(name);
        if (name == kSaveFile) show_msg(app, get_txt(app.language, "save_not_read"));
    }
    return std::move(stored.record);
}

bool refuseToSave(App& app, const std::string& name)
{
    if (mayWrite(app, name)) return false;
    engine::log(refusedSaveLine(app.documentsDir, name));
    return true;
}

// The profile's file text is made on the saver's thread: the fields now, the battle records
// from their kept texts (shared, never copied).
engine::BackgroundWriter::Content profileContent(const LoginObj& profile)
{
    std::string fields = compact(profileFieldsToJson(profile));
    fields.pop_back(); // the closing brace: the records follow
    // The comma is needed only if fields precede the records: {"gold":5000} becomes
    // {"gold":5000,"maps_stats":{ and the writer closes both braces at the end.
    if (fields.size() > 1) fields += ',';
    fields += "\"maps_stats\":{";
    // The writer gets its own list, so the game may change the profile while the file is written.
    // Each copied entry shares its record's data.
    std::vector<std::pair<std::string, StoredRecord>> records(profile.maps_stats.begin(),
                                                              profile.maps_stats.end());
    return [fields = std::move(fields), records = std::move(records)](engine::AtomicFileWriter& out) {
        out.write(fields);
        for (std::size_t i = 0; i < records.size(); ++i) {
            out.write((i > 0 ? "," : "") + compact(records[i].first) + ":");
            out.write(records[i].second.text());
        }
        return out.write("}}");
    };
}

} // namespace

bool saveData(App& app)
{
    bool handedOver = true;
    // The two files are judged separately: a refused profile still lets the settings be saved, and
    // the result is then false.
    if (refuseToSave(app, kSaveFile)) {
        handedOver = false;
    } else {
        app.saves.write(
            app.documentsDir / kSaveFile, profileContent(app.login_obj),
            [](engine::WriteOutcome outcome, const std::string& why) { logSaving(kSaveFile, outcome, why); });
    }
    app.settings_obj.scale = app.scaleGraphics;
    if (refuseToSave(app, kSettingsFile)) {
        handedOver = false;
    } else {
        app.saves.writeIfChanged(app.documentsDir / kSettingsFile, compact(settingsToJson(app.settings_obj)),
                                 [](engine::WriteOutcome outcome, const std::string& why) {
                                     logSaving(kSettingsFile, outcome, why);
                                 });
    }
    return handedOver;
}

bool waitForSaves(App& app)
{
    return app.saves.wait();
}

bool loadSettingsFile(App& app)
{
    const std::optional<json> stored = readStoredRecord(app, kSettingsFile);
    if (stored) {
        app.settings_obj = settingsFromJson(*stored);
        engine::log(std::string("Loading(") + kSettingsFile + "): ok!");
    }
    // From here on the code also runs when no file was read, so that command line values take
    // effect anyway.
    const SettingsObj& s = app.settings_obj;
    const SettingFlags& flags = app.settingFlags;
    app.ombrel.url = flags.asset_url ? *flags.asset_url : s.asset_url.value_or("");
    // The size is converted from megabytes to bytes: 512 becomes 536870912. With neither source
    // set, the current cap stays.
    if (const std::optional<double> mb = flags.tint_cache_mb ? flags.tint_cache_mb : s.tint_cache_mb)
        app.tintCacheMaxBytes = static_cast<std::uint64_t>(*mb * (1 << 20));
    app.communityUrl = flags.community_url ? *flags.community_url : s.community_url.value_or("");
    if (!flags.relay && s.relay) parseHostPort(*s.relay, app.relay.host, app.relay.port);
    return stored.has_value();
}

bool relayAddressSet(const App& app)
{
    return app.settingFlags.relay || app.settings_obj.relay.has_value();
}

void loadData(App& app)
{
    if (const std::optional<json> stored = readStoredRecord(app, kSaveFile)) {
        app.login_obj = profileFromJson(*stored, app.rules);
        engine::log(std::string("Loading(") + kSaveFile + "): ok!");
    }
    // The order of the test matters: settings are always loaded, and the scale is applied only if
    // a record was read. Until then a save would store the current scale over the one in the file.
    if (loadSettingsFile(app) && app.settings_obj.scale) app.scaleGraphics = *app.settings_obj.scale;
}

} // namespace game
