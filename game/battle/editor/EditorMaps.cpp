// The editor's maps: switching to another map of the list, saving and the documents folder.

#include "engine/Log.h"
#include "engine/display/Image.h"
#include "engine/media/PixelImage.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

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

} // namespace

bool editorLoadMap(screenGame& b, int i)
{
    const std::string name = "map" + std::to_string(i);
    const std::string file = name + ".png";
    App& app = b.app();
    std::shared_ptr<engine::PixelImage> picture = loadIfThere(app.documentsDir / file);
    if (!picture) picture = loadIfThere(app.resourcesDir / "maps" / file);
    if (!picture) {
        toast(b, "no background uploaded for " + file);
        return false;
    }
    b.background = replacePicture(b, b.background, picture);
    b.map_name = name;
    b.front = replacePicture(b, b.front, loadIfThere(app.resourcesDir / "maps" / (name + "_front.png")));
    clearMap(b);
    // The sides as a battle on the new map starts them, before its domain sets the computer's.
    b.game_players = makeGamePlayers(app, b.ai, b.player_gid);
    b.loadMapObj();
    b.loadMapData();
    if (b.doc.domain) {
        const auto it = app.rules.domains.find(*b.doc.domain);
        if (it != app.rules.domains.end() && static_cast<std::size_t>(i) < b.map_editor.mapButtons.size()) {
            const Colour& c = it->second.colour;
            b.map_editor.mapButtons[static_cast<std::size_t>(i)]->setFillColor(
                static_cast<float>(c.c1), static_cast<float>(c.c2), static_cast<float>(c.c3));
        }
    }
    return true;
}

bool editorSave(screenGame& b)
{
    const bool ok = b.saveMap();
    toast(b, "Saving(" + b.map_name + ".json): " + (ok ? "ok!" : "fail!"));
    return ok;
}

void editorOpenFolder(screenGame& b)
{
    if (b.map_editor.openFolder) b.map_editor.openFolder(b.app().documentsDir);
}

} // namespace game
