/*
 * Runs the helicopter as a ring of transitions, each starting the next on completion: cycle flies
 * it in, land slows the rotor, spinUp speeds it up, takeOff flies it away and leads back to cycle.
 * The parts share one Flight, which the completion callbacks keep alive. When a part finds
 * something it needs gone, it starts nothing further and the ring ends.
 */
#include "game/battle/props/Helicopter.h"

#include "engine/display/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

namespace game {

namespace {

// The cycle's parts, held by its transitions; each part stops quietly once the helicopter, its
// rotor or the battle is gone.
struct Flight
{
    // Held weakly, so a pending transition does not keep the battle or the display objects alive.
    std::weak_ptr<screenGame> battle;
    std::weak_ptr<engine::Group> group;
    std::weak_ptr<engine::Sprite> rotor;
    std::shared_ptr<MapProp> record;
};

void cycle(const std::shared_ptr<Flight>& f);

engine::TransitionOptions timed(double ms, engine::Easing easing, std::function<void()> then)
{
    engine::TransitionOptions o;
    o.time = ms;
    o.easing = easing;
    o.onComplete = std::move(then);
    return o;
}

// Eases the sprite's timeScale over two seconds. The getter answers 1 and the setter does nothing
// once the sprite is gone.
void rotorSpeedTo(screenGame& b, const std::shared_ptr<engine::Sprite>& rotor, double speed,
                  std::function<void()> then)
{
    std::weak_ptr<engine::Sprite> weak = rotor;
    b.runtime().transitions().to(
        [weak] {
            auto r = weak.lock();
            return r ? r->timeScale : 1.0;
        },
        [weak](double v) {
            if (auto r = weak.lock()) r->timeScale = v;
        },
        speed, timed(2000, engine::easing::inQuad, std::move(then)), rotor);
}

void takeOff(const std::shared_ptr<Flight>& f)
{
    auto b = f->battle.lock();
    auto group = f->group.lock();
    // The end of the battle is tested here and in spinUp but not in cycle or land, so a helicopter
    // on its way in still lands and then stays down.
    if (!b || b->dead || battleEnded(*b) || !group || group->removed()) return;
    b->runtime().transitions().to(
        group,
        {{"x", group->x + 500}, {"y", -380}, {"rotation", 10}, {"xScale", 1.0 / 3}, {"yScale", 1.0 / 3}},
        timed(2500, engine::easing::outQuad, [f] { cycle(f); }));
}

void spinUp(const std::shared_ptr<Flight>& f)
{
    auto b = f->battle.lock();
    auto rotor = f->rotor.lock();
    if (!b || b->dead || battleEnded(*b) || !rotor || rotor->removed()) return;
    rotorSpeedTo(*b, rotor, 1, [f] { takeOff(f); });
}

void land(const std::shared_ptr<Flight>& f)
{
    auto b = f->battle.lock();
    auto rotor = f->rotor.lock();
    if (!b || !rotor || rotor->removed()) return;
    b->runtime().transitions().to(rotor, {{"y", -80}}, timed(2000, engine::easing::inQuad, nullptr));
    // Both transitions last two seconds, but only this one leads on to spinUp.
    rotorSpeedTo(*b, rotor, 0.1, [f] { spinUp(f); });
}

void cycle(const std::shared_ptr<Flight>& f)
{
    auto b = f->battle.lock();
    auto group = f->group.lock();
    if (!b || !group || group->removed()) return;
    const double x = f->record->x, y = f->record->y;
    group->x = -200;
    group->y = y - 100;
    group->rotation = 10;
    // Six milliseconds per unit flown from x -200, so a place at x 300 takes 3000 ms.
    engine::TransitionOptions in = timed((x + 200) * 6, engine::easing::outQuad, [f] { land(f); });
    // Waits 3 to 8 seconds beyond the left edge before each approach.
    in.delay = static_cast<double>(b->app().random.range(3000, 8000));
    b->runtime().transitions().to(
        group, {{"x", x}, {"y", y}, {"rotation", 0}, {"xScale", 2.0 / 3}, {"yScale", 2.0 / 3}}, in);
}

} // namespace

std::shared_ptr<engine::Group> addHelicopter(screenGame& b, const std::shared_ptr<MapProp>& record)
{
    auto group = b.propsLayer->add<engine::Group>();
    group->xScale = group->yScale = 1.0 / 3;
    auto rotor = addGfxByID(b.app(), *group, 0, -110, "hely1");
    auto flight = std::make_shared<Flight>();
    flight->battle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    flight->group = group;
    flight->rotor = rotor;
    flight->record = record;
    // Comes last, because cycle needs the battle, the group and the record already set.
    cycle(flight);
    return group;
}

} // namespace game
