// map45: two flames burn at one spot of the map, one flickering all around, one rising.

#include "engine/Log.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/events/MapEvents.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

namespace game {

namespace {

// Each call makes a separate emitter at the same spot, so the two flames can differ in settings.
// The caller must have checked that particles exists.
std::shared_ptr<engine::ParticleEmitter> addFlame(screenGame& b, MapEvent& event)
{
    auto flame = event.show(b.app().particles->newEmitter("big_orange_flame.json"));
    flame->x = 1025;
    flame->y = 185;
    b.gfxmc->Group::insert(flame);
    return flame;
}

} // namespace

std::shared_ptr<MapEvent> buildFlames(screenGame& b)
{
    auto event = std::make_shared<MapEvent>();
    if (!b.app().particles) {
        engine::log("map event of " + b.map_name + ": no particle emitters, no flames");
        return event;
    }
    // The group keeps the flame alive after the returned pointer is dropped, so this reference
    // stays valid.
    engine::EmitterSettings& around = addFlame(b, *event)->settings;
    around.angle = 360;
    around.angleVariance = 360;
    around.speed = 80;
    around.speedVariance = 5;
    around.gravityx = around.gravityy = 0;
    around.particleLifespan = 0.5;
    around.particleLifespanVariance = 0.05;
    around.sourcePositionVariancex = around.sourcePositionVariancey = 15;
    engine::EmitterSettings& up = addFlame(b, *event)->settings;
    // -90 points up, as y grows downwards, and speeds spread from 160 to 220. What is not set here
    // keeps the emitter file's value.
    up.angle = -90;
    up.angleVariance = 0;
    up.speed = 190;
    up.speedVariance = 30;
    return event;
}

} // namespace game
