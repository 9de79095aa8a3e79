#pragma once

// Files and asset access.
//
// loadFile / saveFile read and write whole files in the two folders (saveFile only in the
// documents folder, atomically). The asset table `ombrel` (a member of the App) finds art
// that may be missing from the resources: the resources first, then a copy in the
// documents folder named by the url id, else one download from `ombrel.url` + the resource
// path into the documents folder. Records are never retried during a run.
//
//   auto portrait = newImage(app, *panel, "image/leaders/l1.png");  // holder, maybe empty
//   portrait->x = 100;
//   checkSprite(app, "l3");                     // before a battle
//   auto [waiting, done, total] = app.ombrel.checkedSprites();
//
// Downloads and sprites move on only when attachMedia() has hooked the App to the runtime.

#include "engine/display/Group.h"
#include "engine/display/Sprite.h"
#include "engine/files/AtomicFile.h"
#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct App;

enum class Folder
{
    documents,
    resources
};

std::filesystem::path folderPath(const App& app, Folder folder);

// The whole file, or none when it is missing, unreadable or empty.
std::optional<std::string> loadFile(const App& app, std::string_view name, Folder folder = Folder::documents);
// Writes into the documents folder through a temporary file and a rename; logs
// "Saving(<name>): ok!" or "Saving(<name>): fail!" (the old content stays on failure).
void saveFile(const App& app, std::string_view name, std::string_view text);
// The "Saving(<name>): ok!" or "): fail! <why>" line of a write; nothing for a file left unchanged.
void logSaving(std::string_view name, engine::WriteOutcome outcome, const std::string& why = "");

struct asset_record
{
    std::string st;                 // "loading", "ok" or "error"
    Folder dir = Folder::resources; // with "ok" only
    std::string path;               // with "ok" only
};

struct CheckedSprites
{
    bool loading;
    int done;
    int total;
};

struct Ombrel
{
    // Asset base address ending in "/"; empty: no downloads (a request records "error").
    std::string url;
    std::map<std::string, asset_record> images; // by resource name

    int loading = 0;
    int loadingmax = 0;

    // Drops blanks, "-", "_" and "/", lower-cases A to Z, and keeps only [a-z0-9._] with no
    // "..", so the id is always a plain file name of the documents folder.
    static std::string get_url_id(std::string_view path);
    void addLoad();
    void removeLoad();
    // Whether downloads are in flight, how many of this batch ended, how many it has.
    CheckedSprites checkedSprites() const { return {loading > 0, loadingmax - loading, loadingmax}; }
};

// Makes sure the sheet image of a registered sheet is built or on its way.
void checkSprite(App& app, std::string_view sheetId);
// A new group inside `group`; the image of the path appears at its origin now, later or never.
std::shared_ptr<engine::Group> newImage(App& app, engine::Group& group, std::string_view path);
// Keeps the sprite playing (restarts it whenever it stops) until it is removed.
engine::ListenerId spriteLoop(engine::Runtime& runtime, const std::shared_ptr<engine::Sprite>& sprite);
// The documents copy of a resource that the resources folder lacks (named by its url id), as
// newImage looks for it; the map editor writes the pictures of the maps it makes there.
std::filesystem::path documentsCopyOf(const App& app, std::string_view path);
// The documents copy of the resource was just written: the next newImage of it reads the file.
void forgetImage(App& app, std::string_view path);

// Brightness 0.1 on the target's fill (or on the fills of a group's direct children) while
// hovered. `Button` is any gui_button with onOver / onOut callables.
void setOverBrightness(engine::DisplayObject& target, bool on);
template <class Button>
void addOverOutBrightness(Button& button, const std::shared_ptr<engine::DisplayObject>& target)
{
    std::weak_ptr<engine::DisplayObject> weak = target;
    button.onOver = [weak] {
        if (auto t = weak.lock()) setOverBrightness(*t, true);
    };
    button.onOut = [weak] {
        if (auto t = weak.lock()) setOverBrightness(*t, false);
    };
}

// Hooks the App's per-frame media work to the runtime: sprite animation first, then the
// download poll and the follow-ups of the background work. Returns the two listener tokens.
std::pair<engine::ListenerId, engine::ListenerId> attachMedia(App& app, engine::Runtime& runtime);

} // namespace game
