/*
 * Keeps a life record for each child, keyed by the child's address, and lets `turn` step the
 * children, remove the finished ones and then drop the records of those that left. A child put in
 * by the plain group insert gets an empty record at its first step and stays until something else
 * takes it out.
 */
#include "game/battle/gfx/gfxGroup.h"

#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <vector>

namespace game {

std::shared_ptr<gfxGroup> gfxGroup::make(App& app, engine::Group* parent)
{
    auto layer = std::make_shared<gfxGroup>(app);
    if (parent) parent->engine::Group::insert(layer);
    return layer;
}

void gfxGroup::insert(const std::shared_ptr<engine::DisplayObject>& child, EffectLife life)
{
    // No record is written when the group refuses the child. Otherwise the new life replaces any
    // older record at this address.
    if (!engine::Group::insert(child)) return;
    lives_[child.get()] = Entry{child, std::move(life)};
}

EffectLife& gfxGroup::life(const engine::DisplayObject& child)
{
    auto it = lives_.find(&child);
    // An entry left by an object that died at the same address is not this child's.
    if (it == lives_.end() || it->second.object.expired() || it->second.object.lock().get() != &child) {
        Entry fresh;
        // The child must be owned by a shared_ptr, or shared_from_this throws.
        fresh.object = std::const_pointer_cast<engine::DisplayObject>(child.shared_from_this());
        it = lives_.insert_or_assign(&child, std::move(fresh)).first;
    }
    return it->second.life;
}

void gfxGroup::insertOneShot(const std::shared_ptr<engine::Sprite>& sprite)
{
    if (!sprite) return;
    EffectLife life;
    // Held weakly, or the record would keep its own sprite alive. A dead sprite counts as
    // finished.
    life.playing = [weak = std::weak_ptr<engine::Sprite>(sprite)] {
        auto s = weak.lock();
        return s && s->isPlaying();
    };
    // The local `life` hides the method of that name, hence `this->`.
    if (sprite->parent() == this)
        this->life(*sprite) = std::move(life);
    else
        insert(sprite, std::move(life));
}

std::shared_ptr<engine::Sprite> gfxGroup::addGfx(double x, double y, const std::string& sheetId, double scale)
{
    auto sprite = addGfxEx(app_, *this, x, y, sheetId, scale);
    insertOneShot(sprite);
    return sprite;
}

std::shared_ptr<engine::Group> gfxGroup::addGfxImage(const std::string& path, double x, double y, int ttl,
                                                     double tty, double ttr, double ttscale)
{
    auto holder = std::make_shared<engine::Group>();
    holder->x = x;
    holder->y = y;
    // A scaleGraphics of 3 gives scale 1, and 1.5 gives 0.5.
    holder->xScale = holder->yScale = app_.scaleGraphics / 3;
    newImage(app_, *holder, path);
    EffectLife life;
    life.isPlaying = true;
    life.tta = true;
    life.ttl = ttl;
    life.tty = tty;
    life.ttr = ttr;
    life.ttscale = ttscale;
    insert(holder, std::move(life));
    return holder;
}

bool gfxGroup::step(engine::DisplayObject& child, EffectLife& life, double dt)
{
    if (life.ttr) child.rotation += *life.ttr;
    if (life.ttscale) {
        // The shrinking compounds: 0.1 takes a scale of 1 to 0.9, then 0.81. A negative value
        // grows the child.
        child.xScale *= 1 - *life.ttscale;
        child.yScale *= 1 - *life.ttscale;
    }
    if (life.tta) {
        if (life.tty) child.y += *life.tty;
        if (life.ttl < 1) {
            // Multiplying never brings alpha to 0, so this limit ends the fade.
            if (child.alpha < 0.001) {
                life.isPlaying = false;
                life.tta = false;
            } else {
                child.alpha *= 0.95;
            }
        } else {
            life.ttl -= 1;
        }
    }
    if (life.turnHandler) life.turnHandler(dt);
    if (life.ttt) {
        // A ttl of 3 ends on the third step; 0 and 1 both end on the first. Ageing uses the same
        // counter, so a life with both flags counts down twice a step.
        if (life.ttl > 1) {
            life.ttl -= 1;
        } else {
            life.isPlaying = false;
            life.ttt = false;
        }
    }
    // An unset optional is not equal to false, so this holds only for an explicit false;
    // `!life.isPlaying` would also catch the unset case.
    if (life.isPlaying == false) return true;
    return life.playing && !life.playing();
}

void gfxGroup::turn(double dt)
{
    // A child's own step may add or remove children: walk the children as they were when the turn
    // began, skip those that left meanwhile, and step new ones from the next turn on.
    const Children children = this->children();
    // The index is unsigned: it is tested before it is lowered, so 3 children give 2, 1, 0 and no
    // wrap. The copied list also keeps each child alive through its step.
    for (std::size_t i = children.size(); i-- > 0;) {
        const std::shared_ptr<engine::DisplayObject>& child = children[i];
        if (child->parent() != this) continue;
        // The parent is checked again because the step itself may have taken the child out.
        if (step(*child, life(*child), dt) && child->parent() == this) remove(child.get());
    }
    // Records go only after the walk, as `step` works on references into the map.
    forgetLeftChildren();
}

void gfxGroup::forgetLeftChildren()
{
    for (auto it = lives_.begin(); it != lives_.end();) {
        auto object = it->second.object.lock();
        if (!object || object->parent() != this)
            it = lives_.erase(it);
        else
            ++it;
    }
}

} // namespace game
