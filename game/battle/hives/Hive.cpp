/*
 * Runs a hive's cycle of reloading and working, its upgrades and its capture. Each turn first
 * waits out any sleep, then fills reload, and only with a full reload does the work of its type:
 * growing a squad, armouring one or shooting. Work that succeeds empties reload, while work that
 * fails usually sets a short sleep and leaves reload full, so it is retried soon. Upgrades and
 * captures change the same reload, level and owner between turns.
 */
#include "game/battle/hives/Hive.h"

#include "engine/Log.h"
#include "engine/display/Circle.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/SideTypes.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The wait before failed work is tried again.
constexpr double kSleepMs = 300;
constexpr double kUpgradeSleepMs = 1000;

Squad* firstLight(const std::vector<Squad*>& defenders)
{
    for (Squad* s : defenders)
        if (s->itype == "light") return s;
    return nullptr;
}

} // namespace

double Hive::productionAmount() const
{
    // Level 1 gives nanoadd once, level 2 one and a half times, level 3 twice. With nanoadd 5,
    // level 2 and a skill bonus of 1, 7.5 + 1 is floored to 8.
    return std::floor(nanoadd * (0.5 + lvl / 2.0) + battle_->getSkill(gid, "nanoadd"));
}

// Draws one bar for each whole point, and none when bp is negative. Calling it with 0 only
// redraws; the upper bound bpmax is left to the caller.
void Hive::addBarrier(double n)
{
    bp += n;
    if (barrierText) barrierText->setText(std::string(static_cast<std::size_t>(std::max(0.0, bp)), '|'));
}

void Hive::turn(double dt)
{
    // The sign also follows a hive that stands still: neutral or frozen, it goes.
    upgradeRefresh();
    // Neither sleep nor reload advances here, so a frozen hive later goes on from where it
    // stopped.
    if (gid == 0 || frozen()) return;
    if (sleep) {
        // The step that uses up the sleep still returns. With dt 16, a sleep of 300 takes 19 steps
        // and the 20th goes on.
        if (*sleep > 0) {
            *sleep -= dt;
            return;
        }
        sleep.reset();
    }
    if (reload < reloadmax) {
        reload += dt;
        showReloading();
        return;
    }
    // Only a full reload gets this far, and tryToLlvUp clears the flag, so a hive gains at most
    // one level per reload.
    upgradeable = battle_->upgradesAllowed;
    if (bp < bpmax) addBarrier(1);
    if (work()) return;
    if (htype == "heavy" && armorIcon) {
        armorIcon->fillEffect.reset();
        armorIcon->alpha = 1;
    }
}

// True means the step is dealt with; false means the hive had nothing to do, which lets turn show
// a heavy hive's icon as fully ready.
bool Hive::work()
{
    if (htype == "normal") return produce();
    if (htype == "heavy") {
        Squad* light = firstLight(battle_->getUnitsByHive(this));
        if (!light) return false;
        if (light->upgradeType(battle_->nodePtr(*this), std::nullopt))
            reload = 0;
        else
            sleep = kSleepMs;
        return true;
    }
    if (htype == "tesla") {
        if (battle_->shootTesla(*this, teslaX, teslaY, teslaR))
            reload = 0;
        else
            sleep = kSleepMs;
        return true;
    }
    return false;
}

bool Hive::produce()
{
    const std::vector<Squad*> defenders = battle_->getUnitsByHive(this);
    // Two or more defenders stop production without touching reload or sleep, so the next step
    // checks again. A single defender that is not light does not stop it: a new light squad is
    // made beside it.
    if (defenders.size() > 1) return true;
    const double amount = productionAmount();
    if (Squad* light = firstLight(defenders)) {
        if (light->nano < light->nanomax) {
            const double before = light->nano;
            light->nano = std::min(light->nanomax, light->nano + amount);
            light->refresh();
            light->blink();
            reload = 0;
            // Counts only what was really added: at 95 of 100 an amount of 15 adds 5 to the
            // statistics.
            BattleStats::add(battle_->stats.population, gid, light->nano - before);
        } else {
            sleep = kSleepMs;
        }
        return true;
    }
    const std::optional<std::string> type = lightTypeOf(*battle_, gid);
    if (!type) return false;
    if (battle_->checkLimit(gid)) {
        battle_->addUnit(battle_->nodePtr(*this), *type, amount, gid);
        BattleStats::add(battle_->stats.population, gid, amount);
        reload = 0;
    } else {
        sleep = kSleepMs;
    }
    return true;
}

void Hive::showReloading()
{
    const double progress = reload / reloadmax;
    if (htype == "heavy" && armorIcon) {
        auto wipe = std::make_shared<engine::FillEffect>();
        wipe->name = "filter.linearWipe";
        wipe->params = {{"directionX", 0}, {"directionY", -1}, {"smoothness", 0.1}, {"progress", progress}};
        armorIcon->fillEffect = wipe;
        armorIcon->alpha = 0.5;
    }
    if ((htype == "normal" || htype == "tesla") && bodySprite) {
        const int frames = htype == "tesla" ? 3 : 9;
        // Frames count from 1. Half progress of 9 frames gives floor(4.5) + 1 = 5, and the cap
        // matters on the last step, when progress reaches 1 or more and would give 10.
        const int shown = std::min(frames, static_cast<int>(std::floor(progress * frames)) + 1);
        bodySprite->setFrame(shown);
    }
    if (htype == "tesla" && battle_->app().random.next() < 0.5) spark();
}

void Hive::spark()
{
    engine::Random& random = battle_->app().random;
    const double rx = static_cast<double>(random.range(-30, 30));
    const double ry = static_cast<double>(random.range(-30, 30));
    auto dot = view->add<engine::Circle>(2);
    const engine::Color c = battle_->sideColourOf(gid);
    dot->setFillColor(c.r, c.g, c.b);
    dot->x = teslaX + rx;
    dot->y = teslaY + ry;
    engine::TransitionOptions back;
    back.time = 500;
    back.easing = engine::easing::outQuad;
    // The dot may have left the view before the transition ends; then there is nothing to remove.
    back.onComplete = [weak = std::weak_ptr<engine::Circle>(dot)] {
        if (auto d = weak.lock()) d->removeSelf();
    };
    battle_->runtime().transitions().to(
        dot, {{"x", teslaX}, {"y", teslaY}, {"xScale", 0.5}, {"yScale", 0.5}, {"alpha", 0}}, back);
}

// All conditions are checked before anything changes, so a refusal costs nothing. The first squad
// in the hive pays alone; the nano of several squads is not added up.
bool Hive::tryToLlvUp()
{
    if ((htype != "normal" && htype != "tesla") || lvl >= HIVES_MAX_LVL || !upgradeable) return false;
    const std::vector<Squad*> defenders = battle_->getUnitsByHive(this);
    if (defenders.empty()) return false;
    Squad& payer = *defenders.front();
    const double cost = upgradeCost();
    if (payer.nano < cost) return false;
    payer.nano -= cost;
    payer.refresh();
    payer.blink();
    reload = 0;
    // The sleep runs out before reload starts to fill, so the next upgrade waits for both.
    sleep = kUpgradeSleepMs;
    lvl += 1;
    upgradeable = false;
    recolor();
    upgradeRefresh();
    return true;
}

// Returns false when the hive is defended or the squad dies on the barrier; the barrier points it
// wore down stay lost.
bool Hive::captureByUnit(Squad& u)
{
    if (!battle_->getUnitsByHive(this).empty()) return false;
    screenGame& battle = *battle_;
    if (gid != u.gid) {
        if (bp > 0) {
            const double b = battle.getSkill(gid, "barrier_dmg");
            const DamageSource source{gid, 0};
            const double d = u.takeDamage(bp + b, dmg_type_true, "exploded", true, &source);
            // The skill bonus b hurts the squad but does not wear the barrier, and each assault
            // costs at least one point. With bp 5 and b 2, a returned damage of 4 leaves 3, and a
            // returned damage of 1 leaves 4.
            bp = std::floor(bp - std::max(1.0, d - b));
            addBarrier(0);
            if (u.dead) return false;
        }
        reload = 0;
    }
    // A squad of another side has just emptied reload above, so this armouring on arrival serves
    // the hive's own side.
    if (htype == "heavy" && reload >= reloadmax && u.upgradeType(battle.nodePtr(*this), std::nullopt))
        reload = 0;

    const int player = battle.player_gid;
    if (gid == player && u.gid != player) battle.stats.hives_lost += 1;
    // A squad that may not own the hive turns it neutral and takes one level, never below 1; one
    // of the same side changes nothing here.
    if (!u.conquer || (restricted && *restricted != u.gid)) {
        if (gid != u.gid) {
            gid = 0;
            lvl = std::max(1, lvl - 1);
        }
    } else {
        // The old owner must be compared before gid changes, and the barrier skills read after it,
        // so that they are the new owner's.
        if (gid != player && u.gid == player) battle.stats.hives_taken += 1;
        gid = u.gid;
        bp = battle.getSkill(gid, "barrier_start");
        bpmax = battle.getSkill(gid, "barrier_max");
        addBarrier(0);
    }
    if (gid != player) selectOff();
    if (!bridges.empty()) battle.updateBridges(*this);
    recolor();
    // Loops over a copy, so the loop stays valid even if the list changes during the calls. Magnet
    // neighbours follow the hive's owner, neutral included.
    for (const std::string& id : std::vector<std::string>(neighbors)) {
        BattleNode* next = battle.node(id);
        if (next && next->utype == "magnet") battle.setGid(*next, gid);
    }
    battle.updateLimits();
    return true;
}

} // namespace game
