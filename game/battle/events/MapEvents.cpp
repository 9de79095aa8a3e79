/*
 * Finds the scripted event of a loaded map in one table, builds it and keeps it in the battle's
 * scenery until it is cancelled. A run first cancels the event before it, then checks the node ids
 * of the map's row, calls the row's builder, stores the result and installs its per-frame step.
 * That order matters, because the step is installed only for the event the scenery holds. The
 * step's hook holds the event weakly, so dropping it from the scenery also silences the step.
 */
#include "game/battle/events/MapEvents.h"

#include "engine/Log.h"
#include "engine/display/DisplayObject.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

namespace game {

namespace {

struct ScriptedMap
{
    const char* map_name;
    // Every node id the event names; without all of them it is not built.
    std::vector<std::string> nodes;
    // False skips the map in editor mode, without a log line.
    bool inEditor;
    std::shared_ptr<MapEvent> (*build)(screenGame&);
};

const std::vector<ScriptedMap>& scriptedMaps()
{
    static const std::vector<ScriptedMap> maps = {
        {"map21", {}, true, buildMoltenMetal},
        {"map44", {}, true, buildOctopus},
        {"map5", {"10", "11", "7", "4"}, true, buildFlyerOnHold},
        {"map25", {}, true, buildVirus},
        {"map36", {"30", "44", "45", "5", "48", "43"}, false, buildBossAndShip},
        {"map45", {}, true, buildFlames},
        {"map17", {}, true, buildHotelSign},
        {"map19",
         {"1", "2", "7", "8", "9", "12", "13", "19", "26", "27", "28", "35", "37", "38", "39", "40"},
         true,
         buildFallingSign},
    };
    return maps;
}

// Joins the absent ids for the log: with nodes 10 and 7 missing from map5 it gives "10, 7". Empty
// means that every id was found.
std::string missingNodes(const screenGame& b, const std::vector<std::string>& ids)
{
    std::string missing;
    for (const std::string& id : ids)
        if (!b.node(id)) missing += (missing.empty() ? "" : ", ") + id;
    return missing;
}

} // namespace

void runMapEvents(screenGame& b, const std::string& map_name)
{
    // Comes before the lookup, so a map without a row, or one whose event is not built, does not
    // keep the event and step of the map before.
    cancelMapEvent(b);
    for (const ScriptedMap& map : scriptedMaps()) {
        if (map_name != map.map_name) continue;
        if (b.editor && !map.inEditor) return;
        if (const std::string missing = missingNodes(b, map.nodes); !missing.empty()) {
            engine::log("map event of " + map_name + " not built: no node " + missing);
            return;
        }
        std::shared_ptr<MapEvent> event = map.build(b);
        if (!event) return;
        event->map_name = map_name;
        b.scenery.event = event;
        if (event->turn) setMapEventTurn(b, *event, event->turn);
        return;
    }
}

void setMapEventTurn(screenGame& b, MapEvent& event, std::function<void(double dt)> turn)
{
    event.turn = std::move(turn);
    std::weak_ptr<MapEvent> weak = b.scenery.event;
    // While a builder runs, its event is not in the scenery yet: the step is then only kept in the
    // event, and runMapEvents installs it once the event is stored.
    if (b.scenery.event.get() != &event) return;
    b.hooks.turnMapEvent = [weak](double dt) {
        if (auto e = weak.lock(); e && e->turn) e->turn(dt);
    };
}

void cancelMapEvent(screenGame& b)
{
    b.hooks.turnMapEvent = nullptr;
    // Moved to a local first, so the scenery already holds no event while the shown objects are
    // being removed.
    const std::shared_ptr<MapEvent> event = std::move(b.scenery.event);
    b.scenery.event.reset();
    if (!event) return;
    for (const auto& weak : event->shown)
        if (auto object = weak.lock()) object->removeSelf();
}

void radioLine(screenGame& b, const std::string& key, const std::string& face, double ms)
{
    // Without a get_txt hook the key itself stands in for the text.
    const std::string text = b.hooks.get_txt ? b.hooks.get_txt(key) : key;
    if (b.hooks.commanderRadioIn) b.hooks.commanderRadioIn(text, face, ms);
}

void addBlast(screenGame& b, const std::string& family, double x, double y)
{
    const long long n = b.app().random.range(1, 3);
    addOneShotGfx(b.app(), *b.gfxmc, x, y, family + std::to_string(n));
}

} // namespace game
