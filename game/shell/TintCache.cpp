/*
 * Makes recoloured copies of images and sheets, keeps their folder within a size cap, and reads
 * map documents. The two create functions derive a file name from the source and the tint, stop if
 * that copy exists, and otherwise pass the source to makeCopy(). That puts the copy in the image
 * cache at once and leaves the PNG writing and trimming to the worker. loadTintCopy() and
 * trimTintCopies() work together through the file's write time, which serves as the time of last
 * use.
 */
#include "game/shell/TintCache.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"
#include "game/lib/MapName.h"
#include "game/lib/NumberText.h"
#include "game/lib/TintNames.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace game {

namespace fs = std::filesystem;

namespace {

// The pixels of a pass as rendering the image with the effect at its natural size gives them:
// those that show nothing come out transparent black.
std::shared_ptr<engine::PixelImage> pass(const engine::PixelImage& source, const engine::FillEffect& effect)
{
    std::shared_ptr<engine::PixelImage> out = engine::applyEffect(source, effect);
    if (!out) return nullptr;
    auto& d = out->data();
    // Four bytes per pixel with alpha last: (200, 10, 10, 0) becomes all zeros, while any other
    // alpha leaves the colour alone.
    for (std::size_t i = 0; i < d.size(); i += 4)
        if (d[i + 3] == 0) d[i] = d[i + 1] = d[i + 2] = 0;
    return out;
}

// A copy deleted from the cache is made again when next asked for.
void forgetTrimmed(App& app, const std::string& name)
{
    // copyExists() also looks in memory, so an entry left behind there could pass for an existing
    // copy and keep the file from being written again.
    app.imageFiles.forget(app.documentsDir / name);
    engine::log("tint cache: removed " + name);
}

// The copy goes to the image cache at once, its pixels made on first use (or by the writer,
// whichever comes first); the worker writes it as PNG for the next runs and trims the cache.
bool makeCopy(App& app, const std::shared_ptr<const engine::PixelImage>& source, const std::string& name,
              double hue, double saturation)
{
    const auto hueFx = engine::makeEffect("hue", {{"angle", hue}});
    const auto saturateFx = engine::makeEffect("saturate", {{"intensity", saturation}});
    // The function captures the source and both effects by shared pointer, so they live until the
    // pixels are made. Hue runs first and saturation works on its result; if either fails, the
    // pixels stay untouched and false is returned.
    auto copy = std::make_shared<engine::PixelImage>(
        source->width(), source->height(), [source, hueFx, saturateFx](std::vector<std::uint8_t>& pixels) {
            auto hued = pass(*source, *hueFx);
            auto tinted = hued ? pass(*hued, *saturateFx) : nullptr;
            if (tinted) pixels = std::move(tinted->data());
            return tinted != nullptr;
        });
    const fs::path file = app.documentsDir / name;
    // Put in before the job is posted, so copyExists() finds the copy while its file is still
    // being written.
    app.imageFiles.put(file, copy);
    struct Outcome
    {
        bool written = false;
        std::string why;
        std::vector<std::string> removed;
    };
    // Carries the result from the worker's job to the follow-up, which both hold it.
    auto outcome = std::make_shared<Outcome>();
    // Copied here so that the job itself does not touch App; the follow-up does, in the frame's
    // media step.
    const std::uint64_t cap = app.tintCacheMaxBytes;
    app.worker.post(
        [copy, file, cap, outcome] {
            // Encoding needs the pixels, so this makes them if nothing has drawn the copy yet.
            const std::string png = engine::encodePngFast(*copy);
            outcome->why = png.empty() ? "cannot encode" : "";
            outcome->written = !png.empty() && engine::writeFileAtomic(file, png, &outcome->why);
            // Trims only after a successful write, and names the new file as the one to keep.
            if (outcome->written)
                outcome->removed = trimTintCopies(file.parent_path(), cap, file.filename().string());
        },
        [&app, outcome, name] {
            if (!outcome->written)
                engine::log("tint copy " + name + " could not be written: " + outcome->why);
            for (const std::string& gone : outcome->removed) forgetTrimmed(app, gone);
        });
    // True means the copy is in the image cache; a failed write later is just logged.
    return true;
}

// Without a documents folder there is nowhere for copies, so callers test for that separately. The
// error code keeps a failing file check from throwing.
bool copyExists(const App& app, const std::string& name)
{
    std::error_code ec;
    if (app.documentsDir.empty()) return false;
    const fs::path file = app.documentsDir / name;
    return app.imageFiles.holds(file) || fs::is_regular_file(file, ec);
}

} // namespace

bool createImageShader(App& app, const std::string& path, double hue, double saturation)
{
    const std::string name = tintedImageName(path, hue, saturation);
    // Checked before loading, so a repeated request does not decode the source again.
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
    // A sheet missing from the resources is looked for as a download: where its image record
    // points if that is "ok", else in the documents folder under the id derived from its path.
    if (!source) {
        auto record = app.ombrel.images.find(path);
        if (record != app.ombrel.images.end() && record->second.st == "ok")
            source = app.imageFiles.load(folderPath(app, record->second.dir) / record->second.path);
        else
            source = app.imageFiles.load(app.documentsDir / Ombrel::get_url_id(path));
    }
    return source && makeCopy(app, source, name, hue, saturation);
}

std::shared_ptr<const engine::PixelImage> loadTintCopy(App& app, const std::string& name)
{
    if (app.documentsDir.empty()) return nullptr;
    const fs::path file = app.documentsDir / name;
    auto pixels = app.imageFiles.load(file);
    std::error_code ec;
    // Marks the copy as just used, which moves it to the end of the deletion order. A failure here
    // is ignored, as the pixels are already loaded.
    if (pixels) fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    return pixels;
}

// With a cap of 250 and three copies of 100 each, the total is 300; deleting the oldest brings it
// to 200 and the loop stops.
std::vector<std::string> trimTintCopies(const fs::path& folder, std::uint64_t maxBytes,
                                        const std::string& keep)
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
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The folder holds other documents too, so files whose names are not those of tint copies
        // are neither counted nor deleted.
        if (!it->is_regular_file(ec) || !isTintCopyName(name)) continue;
        Copy c{it->path(), it->file_size(ec), it->last_write_time(ec)};
        total += c.size;
        // The kept file counts towards the total but is no candidate, so the total can stay above
        // the cap when that file alone exceeds it.
        if (name != keep) copies.push_back(c);
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.used < b.used; });
    std::vector<std::string> removed;
    for (const Copy& c : copies) {
        if (total <= maxBytes) break;
        // A file that cannot be deleted still counts, and the loop goes on to the next oldest.
        if (fs::remove(c.file, ec)) {
            total -= c.size;
            removed.push_back(c.file.filename().string());
        }
    }
    return removed;
}

// The documents copy wins over the resources copy, but one that does not decode to an object is
// passed over and the other is tried.
std::optional<nlohmann::json> loadMapObj(const App& app, std::string_view name, bool logBroken)
{
    if (!isMapName(name)) {
        engine::log("Loading map error: bad map name " + std::string(name));
        return std::nullopt;
    }
    const std::string file = std::string(name) + ".json";
    for (const fs::path& candidate : {app.documentsDir / file, app.resourcesDir / "maps" / file}) {
        // With an empty documents folder the candidate is a bare file name, which would be read
        // from the working directory.
        if (candidate.parent_path().empty()) continue;
        std::error_code ec;
        if (!fs::exists(candidate, ec)) continue;
        // This reason stands when reading and parsing both succeed but the document is, say, an
        // array.
        std::string why = "not an object";
        auto text = engine::readWholeFile(candidate, &why);
        auto doc = text ? engine::parseJson(*text, &why) : std::nullopt;
        if (doc && doc->is_object()) return doc;
        if (logBroken)
            engine::log("Loading map error: " + candidate.string() + " cannot be used (" + why +
                        "), it is skipped");
    }
    return std::nullopt;
}

} // namespace game
