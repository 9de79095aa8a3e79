/*
 * Starts, counts down and undoes timed conditions, applying each effect when added and reversing
 * it once when removed. Freezes are counted, so the ice and the paused body last until the final
 * overlapping one ends.
 */
#include "game/battle/world/ActiveObj.h"

#include "engine/display/Sprite.h"
#include "game/battle/screenGame.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

namespace game {

namespace {

// Shared by the ice and its melting effect, so the second appears where the first stood.
constexpr double kIceY = -110;

} // namespace

// Drops conditions without reversing their effects, so it suits an object that carries none yet.
void makeActiveObj(screenGame& battle, ActiveObj& obj)
{
    obj.battle_ = &battle;
    obj._frozen = 0;
    obj.cons.clear();
}

void ActiveObj::addCon(Condition cond)
{
    auto held = std::make_shared<Condition>(std::move(cond));
    cons.push_back(held);
    if (held->act == "armor") {
        addArmor(held->power);
    } else if (held->act == "freeze") {
        if (!frozen()) {
            engine::Group* view = conView();
            if (!ice && battle_ && view) {
                ice = addGfxByID(battle_->app(), *view, 0, kIceY, "ice_on");
                ice->alpha = 0.8;
            }
            pauseBody(true);
        }
        _frozen += 1;
    }
}

void ActiveObj::removeCon(Condition& cond)
{
    // A condition removed early stays listed as dead until the next turnCons; this test keeps its
    // effect from being reversed twice.
    if (cond.dead) return;
    if (cond.act == "armor") {
        addArmor(-cond.power);
    } else if (cond.act == "freeze") {
        _frozen -= 1;
        if (!frozen()) {
            engine::Group* view = conView();
            if (ice && battle_ && view && battle_->gfxmc) {
                auto melt = addGfxByID(battle_->app(), *battle_->gfxmc, view->x, view->y + kIceY, "ice_off");
                melt->alpha = ice->alpha;
                battle_->gfxmc->insertOneShot(melt);
            }
            if (ice) ice->removeSelf();
            ice.reset();
            pauseBody(false);
        }
    }
    cond.dead = true;
}

void ActiveObj::turnCons(double dt)
{
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = cons.size(); i-- > 0;) {
        const std::shared_ptr<Condition> cond = cons[i];
        cond->ttl -= dt;
        if (cond->ttl < 0 || cond->dead) {
            removeCon(*cond);
            // removeCon never changes the list, so i still names this condition.
            cons.erase(cons.begin() + static_cast<long>(i));
        }
    }
}

} // namespace game
