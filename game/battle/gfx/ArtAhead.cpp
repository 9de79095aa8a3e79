/*
 * Decodes a battle's pictures on the worker before they are needed. The prepareArt hook gathers
 * images from two sources, the world layer's display tree and the sheets that may be wanted later,
 * and posts a job for those not decoded yet. It shares a counter with the artPending hook: posting
 * a job raises it, the job's second callback lowers it, and artPending answers true until it is
 * back at 0.
 */
#include "game/battle/gfx/ArtAhead.h"

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/SideTypes.h"
#include "game/lib/TintNames.h"
#include "game/shell/App.h"

#include <memory>
#include <vector>

namespace game {

namespace {

using Pixels = std::shared_ptr<const engine::PixelImage>;

// Walks the tree depth first. The casts are tested one by one, not as alternatives, so an object's
// own pixels and those of its children are both gathered.
void collectShown(const engine::DisplayObject& object, std::vector<Pixels>& out)
{
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) out.push_back(image->pixels());
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object); sprite && sprite->sheet())
        out.push_back(sprite->sheet()->image());
    if (const auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children()) collectShown(*child, out);
}

// The prop and effect sheets (explosions, ice, markers), and the sheets of the types the sides'
// squads can take, plain and tinted as their squads ask.
void collectSheets(screenGame& battle, std::vector<Pixels>& out)
{
    App& app = battle.app();
    for (const auto& [sheet, folder] : app.game_art.folders)
        if (folder == "sprites1")
            out.push_back(app.imageFiles.load(app.resourcesDir / sheetImagePath(app.game_art, sheet)));
    for (int side : sidesOnMap(battle)) {
        const GamePlayer& record = battle.game_players[static_cast<std::size_t>(side)];
        for (const std::string& type : sideUnitTypes(battle, side)) {
            // A type without a row in the rules has no itype to find its sheet by.
            const UnitStats* row = findUnitStats(app.rules, type);
            if (!row) continue;
            const std::string sheet = bodySheet(app, type, row->itype);
            const std::string path = sheetImagePath(app.game_art, sheet);
            if (!path.empty()) out.push_back(app.imageFiles.load(app.resourcesDir / path));
            // Tinted copies are files in the documents directory, named by sheet, hue and
            // saturation; when that directory is not set, only the plain sheet is gathered.
            if (row->coloring && !app.documentsDir.empty())
                out.push_back(app.imageFiles.load(app.documentsDir /
                                                  tintedSheetName(sheet, record.hue, record.saturation)));
        }
    }
}

} // namespace

void installArtAhead(screenGame& battle)
{
    // Shared by both hooks and the jobs' callbacks, so the count outlives whichever of them goes
    // first.
    auto pending = std::make_shared<int>(0);
    battle.hooks.prepareArt = [&battle, pending] {
        App& app = battle.app();
        // The count stays 0, so artPending answers false at once.
        if (app.headless) return;
        std::vector<Pixels> images;
        collectShown(*battle.gamemc, images);
        collectSheets(battle, images);
        for (const Pixels& image : images) {
            if (!image || image->prepared()) continue;
            ++*pending;
            // The job holds its own pointer to the image, which keeps the pixels alive after the
            // local list is gone. The count is a plain int, so the second callback must run on the
            // thread that uses the hooks.
            app.worker.post([image] { image->prepare(); }, [pending] { --*pending; });
        }
    };
    battle.hooks.artPending = [pending] { return *pending > 0; };
}

} // namespace game
