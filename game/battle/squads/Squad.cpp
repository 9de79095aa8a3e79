/*
 * Applies damage, acts, facing and type changes to one squad and keeps its sprite and amount text
 * in step with the plain fields. A final hit that leaves less than 1 goes through dieInto; after
 * other hits the animation step in endOfAnimation finishes an empty squad. Once dead is set,
 * setAct refuses changes, so a closing act must be set before the flag.
 */
#include "game/battle/squads/Squad.h"

#include "engine/display/Sprite.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>

namespace game {

double Squad::takeDamage(double amount, int dtype, const std::string& dieAct, bool final,
                         const DamageSource* source)
{
    screenGame& b = *battle_;
    // The defense bonus counts only while the squad has no target. With armor 20, defense 10 and
    // penetration 50, a squad without one gets 30 - 50 = -20, halved to -10, so a hit of 90 deals
    // 90 * 100 / 90 = 100.
    double a = armor + (tar ? 0 : defense);
    // This armour comes after a was read, so it weakens only later hits, for 1000 ms.
    if (oneshot) {
        ready = true;
        addCon({1000, "armor", 100});
    }
    if (source && source->penetration != 0) {
        a -= source->penetration;
        if (a < 0) a /= 2;
    }
    double damage = amount;
    // Armour of -100 or lower counts as -99: the divisor stays positive.
    if (dtype == dmg_type_normal) damage = amount * 100 / std::max(1.0, 100 + a);
    damage = std::max(0.0, std::min(damage, nano));
    nano -= damage;

    if (source) BattleStats::add(b.stats.killed, source->gid, damage);
    // Every side's losses, not only the player's: the end overlay sets side 2's beside side 1's.
    BattleStats::add(b.stats.lost, gid, damage);
    // Without final the squad stays alive even at 0, so in exchangeFire it can still shoot back.
    if (final) {
        if (nano < 1) {
            std::string next = dieAct.empty() ? "dying" : dieAct;
            if (act == "fly" || act == "landing" || act == "takeoff") next = "flydie";
            dieInto(next, 200);
            b.updateLimits();
            if (source && source->gid == b.player_gid) b.stats.squads_kills += 1;
            if (gid == b.player_gid) b.stats.squads_lost += 1;
        } else {
            blink();
        }
    }
    refresh();
    return damage;
}

void Squad::dieInto(const std::string& nextAct, int ttl)
{
    setAct(nextAct);
    dead = true;
    screenGame& b = *battle_;
    if (view && b.gfxmc) {
        EffectLife life;
        life.ttl = ttl;
        life.tta = true;
        b.gfxmc->insert(view, life);
    }
}

void Squad::refresh()
{
    if (!hpText) return;
    setOutlinedText(*hpText, nano > 0 ? formatNumber(std::ceil(nano)) : "");
}

bool Squad::setAct(const std::string& next)
{
    if (dead) return false;
    // Asking for the current act succeeds without restarting its animation; spriteRestart does
    // that.
    if (next == act) return true;
    act = next;
    idleOrMoving_ = next == "idle" || next == "moving";
    if (next == "takeoff") vy = -50 * speed;
    if (shadow) shadow->isVisible = next != "fly";
    if (body) {
        const auto& offsets = battle_->app().rules.unit_offsets;
        auto it = offsets.find(utype);
        body->x = it == offsets.end() ? 0 : it->second.x;
        body->y = it == offsets.end() ? 0 : it->second.y;
        sequenceShown_ = body->setSequence(next);
        // A frozen body only receives the sequence; pauseBody starts it at the thaw.
        if (sequenceShown_ && !frozen()) body->play();
    }
    return true;
}

void Squad::setTar(std::shared_ptr<BattleNode> node)
{
    tar = std::move(node);
    if (tar && tar->door) battle_->updateDoor(*tar);
}

void Squad::setDir(double px)
{
    if (px > x)
        setScaleX(1);
    else if (px < x)
        setScaleX(-1);
}

void Squad::setDirByTar()
{
    if (tar) setDir(tar->x);
}

void Squad::setScaleX(double s)
{
    facing = s;
    if (view) view->xScale = s;
    // The text gets the view's sign, so inside a mirrored view the two flips cancel: -1 * -1 = 1.
    if (hpText) hpText->xScale = s;
}

bool Squad::spritePlaying() const
{
    return body && sequenceShown_ && body->isPlaying();
}

void Squad::spriteRestart()
{
    if (!body) return;
    sequenceShown_ = body->setSequence(act);
    if (sequenceShown_) body->play();
}

void Squad::pauseBody(bool paused)
{
    if (!body) return;
    // On resume an ended sequence stays ended, so spritePlaying remains false and the step still
    // reaches endOfAnimation.
    if (paused)
        body->pause();
    else if (!body->hasEnded())
        body->play();
}

// An explicit type wins, then the profile's heavy type for the player's light squads in whatever
// act, then the unit row's upgrade for idle ones. The new squad takes over amount and side.
Squad* Squad::upgradeType(const std::shared_ptr<BattleNode>& node, const std::optional<std::string>& type)
{
    screenGame& b = *battle_;
    const App& app = b.app();
    std::optional<std::string> to = type;
    if (!to && gid == b.player_gid && itype == "light" && app.login_obj.heavy) to = app.login_obj.heavy;
    if (!to && act == "idle") {
        const UnitStats* row = findUnitStats(app.rules, utype);
        if (row && row->upgrade) to = row->upgrade;
    }
    if (!to || !node) return nullptr;
    dead = true;
    Squad& made = b.addUnit(node, *to, nano, gid);
    made.blink();
    if (b.hooks.playSound) b.hooks.playSound("infantry_upgrade");
    return &made;
}

void Squad::blink()
{
    if (body && battle_->hooks.transitionBlink) battle_->hooks.transitionBlink(*body);
}

void Squad::clear()
{
    if (hpText) hpText->removeSelf();
    hpText.reset();
}

void Squad::place()
{
    if (!view) return;
    view->x = x;
    view->y = y;
}

} // namespace game
