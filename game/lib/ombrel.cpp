/*
 * Reads and saves whole files in the two folders, and finds, downloads and shows the game's
 * pictures. checkSprite and newImage try the resources, then the documents copy named by the url
 * id, and turn to downloadAsset when both fail. They share the records in app.ombrel.images, which
 * keep a second request from starting another download and remember failures. When a download
 * ends, its callback first settles the waiting records and then lets the requester put the picture
 * in place.
 */
#include "game/lib/ombrel.h"

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/files/AtomicFile.h"
#include "engine/media/Effects.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"

namespace game {

namespace fs = std::filesystem;

fs::path folderPath(const App& app, Folder folder)
{
    return folder == Folder::documents ? app.documentsDir : app.resourcesDir;
}

std::optional<std::string> loadFile(const App& app, std::string_view name, Folder folder)
{
    auto content = engine::readWholeFile(folderPath(app, folder) / fs::path(name));
    if (!content || content->empty()) return std::nullopt;
    return content;
}

void saveFile(const App& app, std::string_view name, std::string_view text)
{
    // Preset for the case where the folder is empty: the && below then skips the write, and
    // nothing else would fill in the reason.
    std::string why = "no documents folder";
    const bool ok =
        !app.documentsDir.empty() && engine::writeFileAtomic(app.documentsDir / fs::path(name), text, &why);
    logSaving(name, ok ? engine::WriteOutcome::written : engine::WriteOutcome::failed, why);
}

void logSaving(std::string_view name, engine::WriteOutcome outcome, const std::string& why)
{
    if (outcome == engine::WriteOutcome::unchanged) return;
    if (outcome == engine::WriteOutcome::written)
        engine::log("Saving(" + std::string(name) + "): ok!");
    else
        engine::log("Saving(" + std::string(name) + "): fail!" + (why.empty() ? "" : " " + why));
}

std::string Ombrel::get_url_id(std::string_view path)
{
    std::string id;
    for (const char ch : path) {
        if (ch == ' ' || ch == '-' || ch == '_' || ch == '/') continue;
        const char c = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        // The test looks at the last character kept, not the last one read, so dots parted by
        // dropped characters merge too: "a.-.b" gives "a.b".
        if (!plain || (c == '.' && !id.empty() && id.back() == '.')) continue;
        id += c;
    }
    return id;
}

void Ombrel::addLoad()
{
    ++loading;
    // Holds the highest number in flight at once since the count was last zero. After three starts
    // and one end, checkedSprites reports 1 done of 3.
    loadingmax = std::max(loadingmax, loading);
}

void Ombrel::removeLoad()
{
    --loading;
    if (loading <= 0) {
        loading = 0;
        // The batch is over, so the next download starts counting from zero again.
        loadingmax = 0;
    }
}

namespace {

bool decodes(const fs::path& file)
{
    return engine::loadImageFile(file) != nullptr;
}

// Records the outcome of the download of the url id's file for every name waiting for it.
void downloadEnded(Ombrel& ombrel, const std::string& urlId, bool ok)
{
    // Matched by url id because several names can share one file: "star.png" and "star_.png" both
    // wait for "star.png". Records already settled are left as they are.
    for (auto& [name, record] : ombrel.images)
        if (record.st == "loading" && Ombrel::get_url_id(name) == urlId)
            record = ok ? asset_record{"ok", Folder::documents, urlId}
                        : asset_record{"error", Folder::resources, ""};
}

// Starts the one download of an asset into the file of its url id (the record goes to
// "loading"), or records "error" at once when no asset address is set. A name whose file is
// already on its way waits for that download. `then` runs after the records were updated.
void downloadAsset(App& app, const std::string& resourcePath, const std::string& urlId,
                   std::vector<std::string> headers, std::function<void(bool ok)> then)
{
    Ombrel& ombrel = app.ombrel;
    if (ombrel.url.empty() || app.documentsDir.empty()) {
        engine::log("error(" + urlId +
                    "): " + (ombrel.url.empty() ? "no asset address set" : "no documents folder"));
        // `then` is not called on this path. The record makes later requests for the same name
        // stop early instead of coming back here.
        ombrel.images[resourcePath] = {"error", Folder::resources, ""};
        return;
    }
    // Must be worked out before this name's own record becomes "loading"; otherwise the search
    // would find that record and the download would never start.
    const bool onItsWay =
        std::any_of(ombrel.images.begin(), ombrel.images.end(), [&urlId](const auto& entry) {
            return entry.second.st == "loading" && Ombrel::get_url_id(entry.first) == urlId;
        });
    ombrel.images[resourcePath] = {"loading", Folder::resources, ""};
    if (onItsWay) return;
    // Counted once per file, not per waiting name, and paired with the removeLoad in the callback,
    // which runs on success and failure alike.
    ombrel.addLoad();
    engine::DownloadRequest request{ombrel.url + resourcePath, app.documentsDir / urlId, std::move(headers),
                                    decodes};
    // The callback holds the App by reference, so the App has to outlive every download in flight.
    app.http.start(std::move(request),
                   [&app, urlId, then = std::move(then)](const engine::DownloadResult& r) {
                       app.ombrel.removeLoad();
                       if (!r.ok) {
                           engine::log("error(" + urlId + "): " + r.error);
                       } else {
                           engine::log("loaded: " + urlId);
                           // The lookup before the download already asked imageFiles for this
                           // path. What it holds is dropped before `then` loads the file again.
                           app.imageFiles.forget(app.documentsDir / urlId);
                       }
                       downloadEnded(app.ombrel, urlId, r.ok);
                       if (then) then(r.ok);
                   });
}

std::shared_ptr<const engine::PixelImage> loadAsset(App& app, Folder folder, const std::string& path)
{
    const fs::path dir = folderPath(app, folder);
    // An empty path would otherwise name the folder itself.
    if (dir.empty() || path.empty()) return nullptr;
    return app.imageFiles.load(dir / path);
}

void showIn(engine::Group& holder, std::shared_ptr<const engine::PixelImage> pixels)
{
    if (pixels) holder.add<engine::Image>(std::move(pixels));
}

} // namespace

void checkSprite(App& app, std::string_view sheetId)
{
    const std::string id(sheetId);
    auto link = app.game_art.links.find(id);
    if (id.empty() || link == app.game_art.links.end()) return;
    if (link->second->image) return;
    const std::string path = sheetImagePath(app.game_art, id);
    const std::vector<engine::SheetFrame>& frames = app.game_art.infos[id].frames;
    const std::string urlId = Ombrel::get_url_id(path);
    if (auto pixels = loadAsset(app, Folder::resources, path)) {
        link->second->image = std::make_shared<engine::ImageSheet>(pixels, frames);
        app.ombrel.images[path] = {"ok", Folder::resources, path};
        return;
    }
    if (auto pixels = loadAsset(app, Folder::documents, urlId)) {
        link->second->image = std::make_shared<engine::ImageSheet>(pixels, frames);
        app.ombrel.images[path] = {"ok", Folder::documents, urlId};
        return;
    }
    // Any record stops a new download, "error" included. The check comes after both folder
    // lookups, so a copy that has since reached the documents folder, for instance through
    // newImage, is still used.
    if (app.ombrel.images.count(path)) return;
    // Held weakly so that a pending download does not keep the link alive; if it is gone by then,
    // the callback does nothing. `frames` is captured by value and does not depend on the registry
    // entry.
    std::weak_ptr<art_link> weakLink = link->second;
    downloadAsset(app, path, urlId, {"Access-Control-Allow-Origin: *"},
                  [&app, weakLink, urlId, frames](bool ok) {
                      auto l = weakLink.lock();
                      if (!ok || !l) return;
                      if (auto pixels = loadAsset(app, Folder::documents, urlId))
                          l->image = std::make_shared<engine::ImageSheet>(pixels, frames);
                  });
}

std::shared_ptr<engine::Group> newImage(App& app, engine::Group& group, std::string_view pathView)
{
    const std::string path(pathView);
    const std::string urlId = Ombrel::get_url_id(path);
    auto holder = newGroup(group);
    // Keyed by the full name: "star.png" and "star_.png" are two pictures, though their
    // downloaded copies would share one file name.
    if (auto it = app.ombrel.images.find(path); it != app.ombrel.images.end()) {
        if (it->second.st == "ok") showIn(*holder, loadAsset(app, it->second.dir, it->second.path));
        return holder;
    }
    if (auto pixels = loadAsset(app, Folder::resources, path)) {
        showIn(*holder, pixels);
        app.ombrel.images[path] = {"ok", Folder::resources, path};
        return holder;
    }
    if (auto pixels = loadAsset(app, Folder::documents, urlId)) {
        showIn(*holder, pixels);
        app.ombrel.images[path] = {"ok", Folder::documents, urlId};
        return holder;
    }
    std::weak_ptr<engine::Group> weakHolder = holder;
    downloadAsset(app, path, urlId, {}, [&app, weakHolder, urlId](bool ok) {
        // The caller may still own a holder that was already taken off the display, so being alive
        // is not enough and removed() is checked as well.
        auto h = weakHolder.lock();
        if (ok && h && !h->removed()) showIn(*h, loadAsset(app, Folder::documents, urlId));
    });
    return holder;
}

engine::ListenerId spriteLoop(engine::Runtime& runtime, const std::shared_ptr<engine::Sprite>& sprite)
{
    // The listener needs its own id to remove itself, but the id is known only once
    // addFrameListener returns. Both sides share this slot, filled by the assignment below.
    auto token = std::make_shared<engine::ListenerId>();
    *token = runtime.addFrameListener(
        [&runtime, weak = std::weak_ptr<engine::Sprite>(sprite), token](const engine::FrameEvent&) {
            auto s = weak.lock();
            if (!s || s->removed()) {
                runtime.removeListener(*token);
                return;
            }
            if (!s->isPlaying()) s->play();
        });
    return *token;
}

// A target with a fill is changed itself; otherwise a group's direct children with fills are, and
// nested groups are not entered. Switching on replaces the current fillEffect, and switching off
// leaves none.
void setOverBrightness(engine::DisplayObject& target, bool on)
{
    auto apply = [on](engine::DisplayObject& object) {
        if (!on) {
            object.fillEffect.reset();
            return;
        }
        object.fillEffect = engine::makeEffect("brightness", {{"intensity", 0.1}});
    };
    if (hasFill(target)) return apply(target);
    if (auto* group = dynamic_cast<engine::Group*>(&target))
        for (const auto& child : group->children())
            if (child && hasFill(*child)) apply(*child);
}

std::pair<engine::ListenerId, engine::ListenerId> attachMedia(App& app, engine::Runtime& runtime)
{
    const engine::ListenerId sprites = app.sprites.attach(runtime);
    // Captures the App by reference, so the listener must be removed before the App goes away.
    const engine::ListenerId downloads = runtime.addFrameListener([&app](const engine::FrameEvent&) {
        app.http.poll();
        app.worker.poll();
    });
    return {sprites, downloads};
}

// For "image/flags/l2.png" this gives "imageflagsl2.png" in the documents folder. A url id passed
// in comes out unchanged, so either form of the name leads to the same file.
fs::path documentsCopyOf(const App& app, std::string_view path)
{
    return app.documentsDir / Ombrel::get_url_id(path);
}

void forgetImage(App& app, std::string_view path)
{
    // The record may be keyed by the url id or by the resource name.
    app.ombrel.images.erase(Ombrel::get_url_id(path));
    app.ombrel.images.erase(std::string(path));
    // Erasing the records alone would make newImage search again but could still give it the
    // pixels loaded earlier, so the file is forgotten here too.
    app.imageFiles.forget(documentsCopyOf(app, path));
}

} // namespace game
