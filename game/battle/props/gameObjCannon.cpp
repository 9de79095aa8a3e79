/*
 * Plays a cannon's idle motion as a chain of timed transitions. act() picks the move by `ready`;
 * when a move completes, its callback flips `ready` and calls act() again, so turns and recoils
 * alternate. The callbacks hold the cannon weakly, so a waiting move's callback does not keep it
 * alive, and act() ends the chain once the cannon is removed.
 */
#include "game/battle/props/gameObjCannon.h"

#include "engine/display/Circle.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"

#include <cmath>

namespace game {

namespace {

constexpr double kBarrelX = 100, kRecoilX = 60;

} // namespace

std::shared_ptr<gameObjCannon> gameObjCannon::make(App& app, engine::Runtime& runtime, Draw draw)
{
    // The default draw keeps a reference to the App, which must therefore outlive the cannon.
    if (!draw) draw = [&app](long long lo, long long hi) { return app.random.range(lo, hi); };
    auto cannon = std::make_shared<gameObjCannon>(runtime, std::move(draw));
    newImage(app, *cannon, "maps/cannon1_base.png");
    cannon->turret = cannon->add<engine::Group>();
    newImage(app, *cannon->turret, "maps/cannon1_top.png");
    cannon->barrel = newImage(app, *cannon->turret, "maps/cannon1_barrel.png");
    cannon->barrel->x = kBarrelX;
    if (app.options.options_debug) {
        auto dot = cannon->add<engine::Circle>(4);
        dot->setFillColor(0, 1, 1);
    }
    // Comes last because the moves use `turret` and `barrel`, and because shared_from_this needs
    // the shared pointer made above.
    cannon->act();
    return cannon;
}

void gameObjCannon::act()
{
    if (removed()) return;
    if (ready)
        turn();
    else
        recoil();
}

// Turns at 200 ms per degree, so a turret already at the chosen angle turns in no time.
void gameObjCannon::turn()
{
    const double target = -static_cast<double>(draw_(5, 25));
    // Turning from -10 to -25 is 15 degrees and takes 3000 ms, after the delay.
    const double degrees = std::abs(turret->rotation - target);
    engine::TransitionOptions move;
    move.delay = static_cast<double>(draw_(500, 2500));
    move.time = degrees * 200;
    std::weak_ptr<gameObjCannon> self = std::static_pointer_cast<gameObjCannon>(shared_from_this());
    move.onComplete = [self] {
        if (auto cannon = self.lock()) {
            cannon->ready = false;
            cannon->act();
        }
    };
    runtime_.transitions().to(turret, {{"rotation", target}}, move);
}

void gameObjCannon::recoil()
{
    std::weak_ptr<gameObjCannon> self = std::static_pointer_cast<gameObjCannon>(shared_from_this());
    // Set up before the kick because the kick's callback takes a copy of it.
    engine::TransitionOptions back;
    back.time = 800;
    back.onComplete = [self] {
        if (auto cannon = self.lock()) {
            cannon->ready = true;
            cannon->act();
        }
    };
    engine::TransitionOptions kick;
    kick.delay = static_cast<double>(draw_(1500, 2500));
    kick.time = 300;
    kick.easing = engine::easing::outQuad;
    kick.onComplete = [self, back] {
        // The cannon may have been removed during the kick; the chain then ends here, without the
        // return move.
        if (auto cannon = self.lock(); cannon && !cannon->removed())
            cannon->runtime_.transitions().to(cannon->barrel, {{"x", kBarrelX}}, back);
    };
    runtime_.transitions().to(barrel, {{"x", kRecoilX}}, kick);
}

} // namespace game
