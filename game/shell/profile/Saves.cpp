#include "game/shell/profile/Saves.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"
#include "game/shell/profile/ProfileJson.h"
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
    if (fs::status(app.documentsDir / name, error).type() != fs::file_type::not_found) return false;
    app.writableDocuments.insert(name);
    return true;
}

void refuseToOverwrite(App& app, const std::string& name, const std::string& why)
{
    app.writableDocuments.erase(name);
    engine::log("loadData: " + name + " " + why + "; it is kept as it is and the game does not save over it");
    if (name == kSaveFile) show_msg(app, get_txt(app.language, "save_not_read"));
}

// The stored record of a documents file; nothing when missing, empty, unreadable or broken.
std::optional<json> readStoredRecord(App& app, const std::string& name)
{
    if (app.documentsDir.empty()) return std::nullopt;
    const fs::path file = app.documentsDir / name;
    std::error_code error;
    if (fs::status(file, error).type() == fs::file_type::not_found) {
        app.writableDocuments.insert(name);
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::string> text = engine::readWholeFile(file, &why);
    if (!text) {
        refuseToOverwrite(app, name, "cannot be read (" + why + ")");
        return std::nullopt;
    }
    if (text->empty()) {
        engine::log("loadData: " + name + " is empty");
        app.writableDocuments.insert(name);
        return std::nullopt;
    }
    std::optional<json> stored = engine::parseJson(*text, &why);
    if (stored && !stored->is_object()) {
        why = "not a record";
        stored.reset();
    }
    if (stored) {
        app.writableDocuments.insert(name);
        return stored;
    }
    // A file that does not decode is moved aside, each broken copy under its own name.
    std::string moveError;
    if (const std::optional<fs::path> aside = engine::keepAside(file, &moveError)) {
        engine::log("loadData: " + name + " does not decode, kept as " + aside->filename().string() + " (" +
                    why + ")");
        app.writableDocuments.insert(name);
    } else {
        refuseToOverwrite(app, name,
                          "does not decode (" + why + ") and cannot be moved aside (" + moveError + ")");
    }
    return std::nullopt;
}

bool refuseToSave(App& app, const std::string& name)
{
    if (mayWrite(app, name)) return false;
    engine::log("Saving(" + name + "): fail! " +
                (app.documentsDir.empty() ? std::string("no documents folder")
                                          : "the stored file was not read, so it is not saved over"));
    return true;
}

// The profile's file text is made on the saver's thread: the fields now, the battle records
// from their kept texts (shared, never copied).
engine::BackgroundWriter::Content profileContent(const LoginObj& profile)
{
    std::string fields = compact(profileFieldsToJson(profile));
    fields.pop_back(); // the closing brace: the records follow
    if (fields.size() > 1) fields += ',';
    fields += "\"maps_stats\":{";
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
    const SettingsObj& s = app.settings_obj;
    const SettingFlags& flags = app.settingFlags;
    app.ombrel.url = flags.asset_url ? *flags.asset_url : s.asset_url.value_or("");
    if (const std::optional<double> mb = flags.tint_cache_mb ? flags.tint_cache_mb : s.tint_cache_mb)
        app.tintCacheMaxBytes = static_cast<std::uint64_t>(*mb * (1 << 20));
    app.communityUrl = flags.community_url ? *flags.community_url : s.community_url.value_or("");
    return stored.has_value();
}

void loadData(App& app)
{
    if (const std::optional<json> stored = readStoredRecord(app, kSaveFile)) {
        app.login_obj = profileFromJson(*stored, app.rules);
        engine::log(std::string("Loading(") + kSaveFile + "): ok!");
    }
    if (loadSettingsFile(app) && app.settings_obj.scale) app.scaleGraphics = *app.settings_obj.scale;
}

} // namespace game
