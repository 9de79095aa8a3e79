#include "game/shell/profile/Saves.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/App.h"
#include "game/shell/profile/ProfileJson.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace game {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string encode(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// An App without a documents folder (a test that never set one) writes nowhere rather than into
// the working directory.
bool writeLogged(const App& app, const std::string& name, const std::string& text)
{
    const bool ok = !app.documentsDir.empty() && engine::writeFileAtomic(app.documentsDir / name, text);
    engine::log("Saving(" + name + (ok ? "): ok!" : "): fail!"));
    return ok;
}

// A file that does not decode is moved aside so that the next save cannot overwrite it.
void keepAside(const fs::path& file, const std::string& name)
{
    std::error_code error;
    fs::rename(file, fs::path(file).concat(".broken"), error);
    if (error)
        engine::log("loadData: " + name + " does not decode and cannot be kept aside: " + error.message());
    else
        engine::log("loadData: " + name + " does not decode, kept as " + name + ".broken");
}

// The stored record of a documents file; nothing when missing, empty or broken.
std::optional<json> readStoredRecord(const App& app, const std::string& name)
{
    if (app.documentsDir.empty()) return std::nullopt;
    const fs::path file = app.documentsDir / name;
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    const std::optional<std::string> text = engine::readWholeFile(file);
    if (!text) {
        engine::log("loadData: " + name + " cannot be read");
        return std::nullopt;
    }
    if (text->empty()) {
        engine::log("loadData: " + name + " is empty");
        return std::nullopt;
    }
    json stored = json::parse(*text, nullptr, false);
    if (stored.is_discarded() || !stored.is_object()) {
        keepAside(file, name);
        return std::nullopt;
    }
    return stored;
}

std::optional<json> decodeRecordFile(const fs::path& file)
{
    const std::optional<std::string> text = engine::readWholeFile(file);
    if (!text || text->empty()) return std::nullopt;
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

} // namespace

bool saveData(App& app)
{
    const bool profileSaved = writeLogged(app, kSaveFile, encode(profileToJson(app.login_obj)));
    app.settings_obj.scale = app.scaleGraphics;
    const bool settingsSaved = writeLogged(app, kSettingsFile, encode(settingsToJson(app.settings_obj)));
    return profileSaved && settingsSaved;
}

void loadData(App& app)
{
    if (const std::optional<json> stored = readStoredRecord(app, kSaveFile)) {
        app.login_obj = profileFromJson(*stored, app.rules);
        engine::log(std::string("Loading(") + kSaveFile + "): ok!");
    }
    if (const std::optional<json> stored = readStoredRecord(app, kSettingsFile)) {
        app.settings_obj = settingsFromJson(*stored);
        engine::log(std::string("Loading(") + kSettingsFile + "): ok!");
        if (app.settings_obj.scale) app.scaleGraphics = *app.settings_obj.scale;
    }
}

} // namespace game
