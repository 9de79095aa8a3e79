/*
 * Connects the battle's scenery hooks to the functions that do the work, and empties the scenery
 * between maps. The hooks hold the battle by reference, so they must not outlive it.
 */
#include "game/battle/props/BattleScenery.h"

#include "game/battle/events/MapEvents.h"
#include "game/battle/screenGame.h"

namespace game {

namespace {

// Taking the last child each time spares the others a change of index.
void emptyGroup(engine::Group& group)
{
    while (group.numChildren() > 0) group.removeAt(group.numChildren() - 1);
}

} // namespace

void installSceneryHooks(screenGame& b)
{
    BattleHooks& hooks = b.hooks;
    hooks.addStuff = [&b](const std::shared_ptr<MapProp>& record) { addStuff(b, record); };
    hooks.addParticles = [&b](BattleNode& magnet) { addParticles(b, magnet._id); };
    // Any other domain gets no ambience.
    hooks.startAmbient = [&b](const std::string& domain) {
        if (domain == "industrial") addIndustrialSteam(b);
        if (domain == "jungle") addRain(b);
    };
    hooks.runMapEvents = [&b](const std::string& map_name) { runMapEvents(b, map_name); };
    hooks.turnMovers = [&b](double dt) { turnMovers(b, dt); };
    hooks.pullParticles = [&b](const BattleNode& magnet) { pullParticles(b, magnet); };
    hooks.clearScenery = [&b] { clearScenery(b); };
}

void clearScenery(screenGame& b)
{
    // The event is cancelled before the objects and lists are cleared.
    cancelMapEvent(b);
    for (engine::Group* layer : {b.propsLayer.get(), b.rainLayer.get(), b.ambientLayer.get()})
        if (layer) emptyGroup(*layer);
    b.scenery.props.clear();
    b.scenery.movers.clear();
    b.stuff.clear();
}

} // namespace game
