// The editor's maps: switching to another map of the list, saving and the documents folder.

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/media/PixelImage.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace game {

namespace {

void toast(screenGame& b, const std::string& text)
{
    if (b.hooks.show_msg) b.hooks.show_msg(text);
}

void emptyGroup(engine::Group& group)
{
    while (group.numChildren() > 0) group.removeAt(group.numChildren() - 1);
}

// The picture placed with its top-left corner at the world's origin, at the place of `old`.
std::shared_ptr<engine::DisplayObject> replacePicture(screenGame& b,
                                                      const std::shared_ptr<engine::DisplayObject>& old,
                                                      std::shared_ptr<const engine::PixelImage> pixels)
{
    std::shared_ptr<engine::DisplayObject> made = std::make_shared<engine::Group>();
    if (pixels) {
        made = std::make_shared<engine::Image>(std::move(pixels));
        made->anchorX = made->anchorY = 0;
    }
    const long at = b.gamemc->indexOf(old.get());
    b.gamemc->insert(at < 0 ? 0 : static_cast<std::size_t>(at), made);
    if (old) old->removeSelf();
    return made;
}

std::shared_ptr<engine::PixelImage> loadIfThere(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? engine::loadImageFile(file) : nullptr;
}

// Squads, nodes, rooms, timed events, bridge dots and prop markers of the loaded map go; the map load that
// follows empties the effect layers and the scenery (props, movers, ambience, scripted event).
void clearMap(screenGame& b)
{
    clearDirections(b);
    b.input = {};
    if (b.hooks.removeSquadsAndMovers) b.hooks.removeSquadsAndMovers();
    for (const auto& n : b.nodes)
        if (n->view) n->view->removeSelf();
    b.nodes.clear();
    b.nodeMap.clear();
    for (BattleRoom& room : b.rooms)
        if (room.mc) room.mc->removeSelf();
    b.rooms.clear();
    emptyGroup(*b.markersLayer);
    b.hud.events.clear();
    // Bridge dots and prop markers sit above the ambient layer.
    const long ambient = b.gamemc->indexOf(b.ambientLayer.get());
    while (ambient >= 0 && b.gamemc->numChildren() > static_cast<std::size_t>(ambient) + 1)
        b.gamemc->removeAt(b.gamemc->numChildren() - 1);
}

// The background the editor shows for map i: the designer's own "map<i>.png" of the documents
// folder, else the shipped picture, else the one the editor painted for it.
std::shared_ptr<engine::PixelImage> backgroundOf(App& app, const std::string& name)
{
    if (auto own = loadIfThere(app.documentsDir / (name + ".png"))) return own;
    if (auto shipped = loadIfThere(app.resourcesDir / "maps" / (name + ".png"))) return shipped;
    return loadIfThere(documentsCopyOf(app, "maps/" + name + ".png"));
}

std::shared_ptr<engine::PixelImage> frontOf(App& app, const std::string& name)
{
    const std::string file = "maps/" + name + "_front.png";
    if (auto shipped = loadIfThere(app.resourcesDir / file)) return shipped;
    return loadIfThere(documentsCopyOf(app, file));
}

// The battle moves to another map: the old one goes, the new one's document is read and built.
void switchTo(screenGame& b, const std::string& name, std::shared_ptr<engine::PixelImage> background,
              std::shared_ptr<engine::PixelImage> front)
{
    App& app = b.app();
    b.background = replacePicture(b, b.background, std::move(background));
    b.map_name = name;
    b.front = replacePicture(b, b.front, std::move(front));
    clearMap(b);
    // The sides as a battle on the new map starts them, before its domain sets the computer's.
    b.game_players = makeGamePlayers(app, b.ai, b.player_gid);
    b.loadMapObj();
    b.loadMapData();
    b.map_editor.unsaved = false;
    b.map_editor.switchAsked = -2;
}

// With unsaved changes the first tap only warns; a second tap on the same entry soon after
// switches.
bool switchAllowed(screenGame& b, int target)
{
    MapEditor& ed = b.map_editor;
    const double now = b.runtime().systemTimer();
    if (!ed.unsaved || (ed.switchAsked == target && now - ed.switchAskedAt <= kSwitchConfirmMs)) return true;
    ed.switchAsked = target;
    ed.switchAskedAt = now;
    toast(b, "unsaved changes: tap again to switch");
    return false;
}

bool mapFileIn(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    return std::filesystem::exists(folder / (name + ".json"), ec);
}

std::string mapName(int n)
{
    return "map" + std::to_string(n);
}

// Where the domain screen shows map n, the i-th (from 1) of its domain: the document's place,
// else the screen's default place for the i-th point.
std::pair<double, double> placeOf(const App& app, int n, std::size_t i)
{
    const map_obj doc = findMapDocument(app, mapName(n)).doc;
    if (doc.domainX && doc.domainY) return {*doc.domainX, *doc.domainY};
    return {-0.9 + 0.35 * static_cast<double>(i), 0.8};
}

// A designer's map with a domain but no place on its domain screen gets the place there farthest
// from the other missions' points (the screen's default places run off the picture after the
// fifth mission).
void placeOnDomainScreen(screenGame& b)
{
    map_obj& doc = b.doc;
    if (!doc.domain || (doc.domainX && doc.domainY)) return;
    const Domain* domain = findDomain(b.app().rules, *doc.domain);
    if (!domain) return;
    std::vector<std::pair<double, double>> taken;
    for (std::size_t i = 0; i < domain->maps.size(); ++i)
        if (mapName(domain->maps[i]) != b.map_name) taken.push_back(placeOf(b.app(), domain->maps[i], i + 1));
    double best = -1;
    for (int gx = -4; gx <= 4; ++gx) {
        for (int gy = 0; gy <= 4; ++gy) {
            const double x = gx * 0.2, y = gy * 0.2;
            double nearest = 1e9;
            for (const auto& [tx, ty] : taken) nearest = std::min(nearest, std::hypot(tx - x, ty - y));
            if (nearest > best) {
                best = nearest;
                doc.domainX = x;
                doc.domainY = y;
            }
        }
    }
}

} // namespace

bool editorLoadMap(screenGame& b, int i)
{
    const std::string name = mapName(i);
    App& app = b.app();
    std::shared_ptr<engine::PixelImage> picture = backgroundOf(app, name);
    if (!picture) {
        toast(b, "no background uploaded for " + name + ".png");
        return false;
    }
    if (!switchAllowed(b, i)) return false;
    switchTo(b, name, std::move(picture), frontOf(app, name));
    const MapEditor& ed = b.map_editor;
    const auto at = std::find(ed.mapNumbers.begin(), ed.mapNumbers.end(), i);
    const auto domain = b.doc.domain ? app.rules.domains.find(*b.doc.domain) : app.rules.domains.end();
    if (domain != app.rules.domains.end() && at != ed.mapNumbers.end()) {
        const Colour& c = domain->second.colour;
        ed.mapButtons[static_cast<std::size_t>(at - ed.mapNumbers.begin())]->setFillColor(
            static_cast<float>(c.c1), static_cast<float>(c.c2), static_cast<float>(c.c3));
    }
    return true;
}

std::optional<int> firstFreeMapNumber(const App& app)
{
    int shipped = 0;
    for (int n = 1; n <= kMapNumberMax; ++n)
        if (mapFileIn(app.resourcesDir / "maps", mapName(n))) shipped = n;
    for (int n = shipped + 1; n <= kMapNumberMax; ++n)
        if (!mapFileIn(app.documentsDir, mapName(n))) return n;
    return std::nullopt;
}

bool editorNewMap(screenGame& b)
{
    const std::optional<int> n = firstFreeMapNumber(b.app());
    if (!n) {
        toast(b, "No free map number left: maps up to " + std::to_string(kMapNumberMax) + " are all taken.");
        return false;
    }
    if (!switchAllowed(b, -1)) return false;
    const std::string name = mapName(*n);
    switchTo(b, name, paintGround(name, newEmptyMap()), nullptr);
    toast(b, "New map " + name + ": pick its domain, build it and save.");
    return true;
}

void editorShowGround(screenGame& b)
{
    if (!editorPaintsMap(b.app(), b.map_name)) return;
    b.background = replacePicture(b, b.background, paintGround(b.map_name, b.doc));
}

bool editorSave(screenGame& b)
{
    App& app = b.app();
    if (editorPaintsMap(app, b.map_name)) placeOnDomainScreen(b);
    const map_obj doc = b.buildMapDocument();
    const std::string file = b.map_name + ".json";
    if (!writeMapDocument(app, b.map_name, doc)) {
        toast(b, "Saving(" + file + "): fail!");
        return false;
    }
    const MapEditor& ed = b.map_editor;
    if (std::find(ed.mapNumbers.begin(), ed.mapNumbers.end(), mapNumberOf(b.map_name)) == ed.mapNumbers.end())
        refreshMapList(b);
    b.map_editor.unsaved = false;
    std::string said = "Saved " + (app.documentsDir / file).string();
    if (mapFileIn(app.resourcesDir / "maps", b.map_name))
        said += ": it now stands in for the shipped " + b.map_name + " in this profile's campaign";
    // A map of the designer's own gets its pictures painted with its roads, as the shipped ones.
    if (editorPaintsMap(app, b.map_name)) {
        if (const std::optional<PaintedMap> painted = paintMapPictures(app, b.map_name, doc)) {
            b.background = replacePicture(b, b.background, painted->background);
            b.front = replacePicture(b, b.front, painted->front);
        } else {
            said += " (its pictures could not be written)";
        }
    }
    toast(b, said + ".");
    return true;
}

void editorOpenFolder(screenGame& b)
{
    const std::filesystem::path folder = b.app().documentsDir;
    const bool opened = b.map_editor.openFolder && b.map_editor.openFolder(folder);
    toast(b, opened ? "Maps are saved in " + folder.string()
                    : "No file browser could open the folder; maps are saved in " + folder.string());
}

} // namespace game
