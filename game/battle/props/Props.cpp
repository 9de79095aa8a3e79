// The props of the map document's stuff records, by kind.

#include "engine/Log.h"
#include "engine/display/Sprite.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/Helicopter.h"
#include "game/battle/props/PropKinds.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/props/Train.h"
#include "game/battle/props/gameObjCannon.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

namespace game {

namespace {

// A group at the record's place holding a sprite of the endless "stuff1" sheet 110 units up.
std::shared_ptr<engine::Group> addStuffSprite(screenGame& b, const MapProp& r, const std::string& sequence)
{
    // The group's origin stays on the record's point and the sprite hangs above it, so a scale set
    // on the group stretches the offset too: at 1.5 the sprite sits 165 units up.
    auto group = b.propsLayer->add<engine::Group>();
    group->x = r.x;
    group->y = r.y;
    addGfxByID(b.app(), *group, 0, -110, sequence);
    return group;
}

// A spine or a fan: a picture that only spins.
std::shared_ptr<engine::Group> addSpinner(screenGame& b, const MapProp& r, const std::string& path, double vr)
{
    auto group = b.propsLayer->add<engine::Group>();
    group->x = r.x;
    group->y = r.y;
    group->xScale = group->yScale = r.scale;
    addPicture(b.app(), *group, path);
    addMover(b, group)->vr = vr;
    return group;
}

// Planes and clouds cross their lane in either direction at k = 1/3, 2/3 or 1 of their speed and
// size.
std::shared_ptr<Mover> addCrossing(screenGame& b, const std::string& path, double y, double baseSpeed)
{
    // These draws come from the App's source, not the battle's own `random`. Their order (start x,
    // direction, k) is part of the result: a draw added or moved here changes what the same seed
    // gives afterwards.
    engine::Random& random = b.app().random;
    auto picture = addPicture(b.app(), *b.propsLayer, path, static_cast<double>(random.range(0, 2048)), y);
    auto mover = addMover(b, picture);
    // Taken before k is applied, so a picture drawn at a third of its size keeps the half width it
    // has here.
    mover->halfWidth = picture->width() / 2;
    mover->by = y;
    mover->vx = 1;
    mover->base_speed = baseSpeed;
    if (random.next() < 0.5) {
        picture->xScale = -1;
        mover->vx = -1;
    }
    // The cast comes before the division, as whole-number division would turn 1/3 and 2/3 into 0.
    // Multiplying keeps the sign set above: a leftward picture with k = 2/3 ends with xScale -2/3,
    // yScale 2/3 and vx -2/3.
    const double k = static_cast<double>(random.range(1, 3)) / 3;
    picture->xScale *= k;
    picture->yScale *= k;
    mover->vx *= k;
    return mover;
}

} // namespace

// Draws one of two pictures, then leaves place and direction to addCrossing. The caller gives just
// the lane's y; the start x is random, so a plane record's own x has no effect.
std::shared_ptr<Mover> addPlane(screenGame& b, double y)
{
    const long long n = b.app().random.range(1, 2);
    auto plane = addCrossing(b, "maps/plane" + std::to_string(n) + ".png", y, 1);
    plane->utype = "plane";
    return plane;
}

// Works as addPlane does, but with three pictures and a base speed of 0; vx still gets its
// direction and k.
std::shared_ptr<Mover> addCloud(screenGame& b, double y)
{
    const long long n = b.app().random.range(1, 3);
    auto cloud = addCrossing(b, "maps/cloud" + std::to_string(n) + ".png", y, 0);
    cloud->utype = "cloud";
    return cloud;
}

void addStuff(screenGame& b, const std::shared_ptr<MapProp>& record)
{
    const MapProp& r = *record;
    std::shared_ptr<engine::DisplayObject> view;
    if (r.utype == "cannon") {
        auto cannon = gameObjCannon::make(b.app(), b.runtime());
        cannon->x = r.x;
        cannon->y = r.y;
        cannon->xScale = cannon->yScale = r.scale;
        b.propsLayer->insert(cannon);
        view = cannon;
    } else if (r.utype == "oilpump") {
        view = addStuffSprite(b, r, "oilpump");
        view->xScale = view->yScale = r.scale;
    } else if (r.utype == "spine") {
        // A spine may carry its own spin in the record, with 0.3 when it has none; a fan's spin is
        // fixed at 1 whatever the record says.
        view = addSpinner(b, r, "maps/spine.png", r.vr.value_or(0.3));
    } else if (r.utype == "fan") {
        view = addSpinner(b, r, "maps/fan.png", 1);
    } else if (r.utype == "hely") {
        view = addHelicopter(b, record);
    } else if (r.utype == "train") {
        view = addTrain(b, r.x, r.y)->obj;
    } else if (r.utype == "plane") {
        view = addPlane(b, r.y)->obj;
    } else if (r.utype == "cloud") {
        view = addCloud(b, r.y)->obj;
    }
    // Returning before the push keeps a record without a view out of the props list, so findProp
    // gives null for it.
    if (!view) {
        engine::log("addStuff: " + r.utype + " shows nothing; the record is kept");
        return;
    }
    b.scenery.props.push_back({record, view});
}

// Matches by address, not by content: two records with equal kind and place remain two props, and
// a copy of a record finds nothing.
PropObject* findProp(screenGame& b, const MapProp& record)
{
    for (PropObject& prop : b.scenery.props)
        if (prop.obj.get() == &record) return &prop;
    return nullptr;
}

// Record and view change together, so what is saved agrees with what is shown. A kind that takes
// no scale is refused before either is touched.
bool setScale(PropObject& prop, double s)
{
    if (!propTakesScale(prop.obj->utype)) return false;
    prop.obj->scale = s;
    prop.view->xScale = prop.view->yScale = s;
    return true;
}

} // namespace game
