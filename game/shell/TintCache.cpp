#include "game/shell/TintCache.h"

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "game/lib/MapName.h"
#include "game/lib/NumberText.h"
#include "game/lib/TintNames.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace fs = std::filesystem;

namespace {

// One pass: the image with the effect, captured at its natural size into `file`.
bool renderPass(const std::shared_ptr<const engine::PixelImage>& source,
                std::shared_ptr<engine::FillEffect> fx, const fs::path& file)
{
    auto image = std::make_shared<engine::Image>(source);
    image->fillEffect = std::move(fx);
    const bool saved = engine::captureToPng(*image, file);
    image->removeSelf();
    return saved;
}

bool makeCopy(App& app, const std::shared_ptr<const engine::PixelImage>& source, const std::string& name,
              double hue, double saturation)
{
    const fs::path final = app.documentsDir / name;
    const fs::path temp = fs::path(final).concat(".tint");
    std::error_code ec;
    bool ok = renderPass(source, engine::makeEffect("hue", {{"angle", hue}}), temp);
    if (ok) {
        auto hued = std::shared_ptr<const engine::PixelImage>(engine::loadImageFile(temp));
        ok = hued && renderPass(hued, engine::makeEffect("saturate", {{"intensity", saturation}}), temp);
    }
    if (ok) fs::rename(temp, final, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        engine::log("tint copy " + name + " could not be written");
        return false;
    }
    app.imageFiles.forget(final);
    if (!app.imageFiles.load(final)) return false;
    trimTintCache(app, name);
    return true;
}

bool copyExists(const App& app, const std::string& name)
{
    std::error_code ec;
    return !app.documentsDir.empty() && fs::is_regular_file(app.documentsDir / name, ec);
}

} // namespace

bool createImageShader(App& app, const std::string& path, double hue, double saturation)
{
    const std::string name = tintedImageName(path, hue, saturation);
    if (app.documentsDir.empty() || copyExists(app, name)) return false;
    auto source = app.imageFiles.load(app.resourcesDir / path);
    return source && makeCopy(app, source, name, hue, saturation);
}

bool createAtlasShader(App& app, const std::string& sheetId, double hue, double saturation)
{
    if (sheetId.empty()) return false;
    engine::log("_createAtlasShader_filename:" + sheetId + "_" + formatNumber(hue) + "x" +
                formatNumber(saturation) + ".png");
    const std::string name = tintedSheetName(sheetId, hue, saturation);
    const std::string path = sheetImagePath(app.game_art, sheetId);
    if (path.empty() || app.documentsDir.empty() || copyExists(app, name)) return false;
    std::shared_ptr<const engine::PixelImage> source = app.imageFiles.load(app.resourcesDir / path);
    if (!source) {
        const std::string urlId = Ombrel::get_url_id(path);
        auto record = app.ombrel.images.find(urlId);
        if (record != app.ombrel.images.end() && record->second.st == "ok")
            source = app.imageFiles.load(folderPath(app, record->second.dir) / record->second.path);
        else
            source = app.imageFiles.load(app.documentsDir / urlId);
    }
    return source && makeCopy(app, source, name, hue, saturation);
}

std::shared_ptr<const engine::PixelImage> loadTintCopy(App& app, const std::string& name)
{
    if (app.documentsDir.empty()) return nullptr;
    const fs::path file = app.documentsDir / name;
    auto pixels = app.imageFiles.load(file);
    std::error_code ec;
    if (pixels) fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    return pixels;
}

void trimTintCache(App& app, const std::string& keep)
{
    struct Copy
    {
        fs::path file;
        std::uintmax_t size;
        fs::file_time_type used;
    };
    std::vector<Copy> copies;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(app.documentsDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec) || !isTintCopyName(name)) continue;
        Copy c{it->path(), it->file_size(ec), it->last_write_time(ec)};
        total += c.size;
        if (name != keep) copies.push_back(c);
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.used < b.used; });
    for (const Copy& c : copies) {
        if (total <= app.tintCacheMaxBytes) break;
        if (fs::remove(c.file, ec)) {
            total -= c.size;
            engine::log("tint cache: removed " + c.file.filename().string());
        }
    }
}

std::optional<nlohmann::json> loadMapObj(const App& app, std::string_view name)
{
    if (!isMapName(name)) {
        engine::log("Loading map error: bad map name " + std::string(name));
        return std::nullopt;
    }
    const std::string file = std::string(name) + ".json";
    for (const fs::path& candidate : {app.documentsDir / file, app.resourcesDir / "maps" / file}) {
        if (candidate.parent_path().empty()) continue;
        auto text = engine::readWholeFile(candidate);
        if (!text) continue;
        auto doc = engine::parseJson(*text);
        if (doc && doc->is_object()) return doc;
    }
    return std::nullopt;
}

} // namespace game
