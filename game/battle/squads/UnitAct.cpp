// One frame of a squad: conditions, movement and arrival, the ends of its animations, then merge
// and combat with the other squads in list order.

#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <cmath>

namespace game {

namespace {

const std::string kIdle = "idle", kMoving = "moving";

bool idleOrMoving(const std::string& act)
{
    return act == kIdle || act == kMoving;
}

bool sameLastEntry(const Squad& a, const Squad& b)
{
    if (a.path.empty() || b.path.empty()) return false;
    const PathStep& pa = a.path.back();
    const PathStep& pb = b.path.back();
    if (pa.point || pb.point) return pa.point == pb.point;
    return pa.id == pb.id;
}

} // namespace

void screenGame::updateDoor(BattleNode& n)
{
    if (!n.door) return;
    bool targeted = false;
    for (const auto& squad : units) targeted = targeted || (!squad->dead && squad->tar.get() == &n);
    setDoor(n, targeted);
}

namespace {

std::shared_ptr<BattleNode> resolve(const screenGame& battle, const PathStep& step)
{
    if (step.point) return step.point;
    auto it = battle.nodeMap.find(step.id);
    return it == battle.nodeMap.end() ? nullptr : it->second;
}

// The squad stops where it is: idle on the ground, landing in the air.
void stopHere(Squad& s)
{
    const bool flying = s.act == "fly";
    s.path.clear();
    s.setTar(nullptr);
    s.setAct(flying ? "landing" : "idle");
}

void arrive(screenGame& battle, Squad& s, bool flying)
{
    const std::shared_ptr<BattleNode> reached = s.tar;
    if (Hive* hive = screenGame::asHive(reached.get())) hive->captureByUnit(s);
    s.hive = reached;
    s.x = reached->x;
    s.y = reached->y;
    if (!s.path.empty()) s.path.erase(s.path.begin());
    if (!s.path.empty()) {
        std::shared_ptr<BattleNode> next = resolve(battle, s.path.front());
        if (next) {
            s.setTar(next);
            s.setDirByTar();
        } else {
            stopHere(s);
        }
    } else {
        if (flying) {
            s.setAct("landing");
            if (s.onLanding) {
                const std::function<void()> landed = std::move(s.onLanding);
                s.onLanding = nullptr;
                landed();
            }
        } else {
            s.setAct("idle");
        }
        s.tar.reset();
    }
    if (reached->door) battle.updateDoor(*reached);
}

void move(screenGame& battle, Squad& s, double dt)
{
    if (!s.tar || s.tar->dead) {
        stopHere(s);
        return;
    }
    const bool flying = s.act == "fly";
    const double dx = s.tar->x - s.x, dy = s.tar->y - s.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    double step = s.speed * dt;
    if (flying) {
        step *= 1.4;
        s.y += s.vy;
        s.vy *= 0.98;
    }
    if (d <= step) {
        arrive(battle, s, flying);
    } else {
        s.x += step * dx / d;
        s.y += step * dy / d;
    }
    s.place();
}

} // namespace

screenGame::UnitScan::UnitScan(screenGame& battle) : battle_(battle)
{
    battle_.scan_.clear();
    battle_.syncScan();
    battle_.scanKept_ = true;
}

screenGame::UnitScan::~UnitScan()
{
    battle_.scanKept_ = false;
}

void screenGame::refreshScan(std::size_t index)
{
    const Squad& s = *units[index];
    ScanEntry& e = scan_[index];
    e.x = s.x, e.y = s.y, e.gid = s.gid;
    e.idle = s.act == kIdle, e.moving = s.act == kMoving;
    e.open = s.nano > 0 && !s.dead && (e.idle || e.moving);
}

void screenGame::syncScan()
{
    for (std::size_t i = scan_.size(); i < units.size(); ++i) {
        Squad& s = *units[i];
        s.scanIndex_ = i;
        ScanEntry entry;
        entry.type = scanTypes_.try_emplace(s.utype, static_cast<int>(scanTypes_.size())).first->second;
        scan_.push_back(entry);
        refreshScan(i);
    }
}

void screenGame::keepScanOf(const Squad& s)
{
    if (!scanKept_) return;
    syncScan();
    if (s.scanIndex_ < units.size() && units[s.scanIndex_].get() == &s) refreshScan(s.scanIndex_);
}

void screenGame::unitAct(Squad& s, double dt)
{
    if (s.dead) return;
    // The squad may leave the list during its own step; keep it alive until the step ends.
    const std::shared_ptr<Squad> hold = s.shared_from_this();
    // Whatever the step changed of the squad, the later steps' scans see.
    struct Keep
    {
        screenGame& battle;
        const Squad& squad;
        ~Keep() { battle.keepScanOf(squad); }
    } keep{*this, s};
    s.turnCons(dt);
    if (s.frozen()) return;
    if (s.act == "moving" || s.act == "fly") move(*this, s, dt);
    if (!s.spritePlaying() && !endOfAnimation(s)) return;
    if (s.dead || !idleOrMoving(s.act)) return;
    mergeAndFight(s);
}

// Returns false when the squad's step ends here.
bool screenGame::endOfAnimation(Squad& s)
{
    if (s.act == "landing" || s.act == "special") s.setAct("idle");
    if (s.act == "idle") {
        Hive* on = asHive(s.hive.get());
        if (on && !on->dead && on->gid != s.gid) on->captureByUnit(s);
        if (s.dead) return false;
        const UnitDecision decision = hooks.unitDecision ? hooks.unitDecision(s) : UnitDecision::replayIdle;
        if (decision == UnitDecision::endStep) return false;
        if (decision == UnitDecision::replayIdle) s.spriteRestart();
    } else if (s.act == "takeoff") {
        s.setAct("fly");
    } else if (s.act == "shooting") {
        if (s.tar) {
            s.setAct("moving");
            s.setDirByTar();
        } else {
            s.setAct("idle");
        }
    }
    if (!s.dead && s.nano <= 0) {
        const bool exploded = random.next() < 0.5;
        if (hooks.playSound) hooks.playSound(exploded ? "explosion" : "dying");
        s.dieInto(exploded ? "exploded" : "dying", 100);
        updateLimits();
        return false;
    }
    return true;
}

void screenGame::mergeAndFight(Squad& s)
{
    // The pairs are read from the compact copy; a pair that passes its cheap tests is checked on
    // the squads themselves. Nothing in this loop adds or removes squads.
    if (!scanKept_ || scan_.size() > units.size()) scan_.clear();
    syncScan();
    const bool listed = s.scanIndex_ < units.size() && units[s.scanIndex_].get() == &s;
    const std::size_t self = listed ? s.scanIndex_ : units.size();
    const int type = listed ? scan_[self].type : -1;
    bool idle = s.act == kIdle, moving = s.act == kMoving;
    // A squad out of squads or dead takes no part; only being fired at makes it so mid-scan.
    const auto out = [&s] { return !(s.nano > 0) || s.dead; };
    if (out()) return;
    for (std::size_t i = 0; i < scan_.size(); ++i) {
        const ScanEntry& o = scan_[i];
        if (!o.open) continue;
        const double dx = o.x - s.x, dy = o.y - s.y;
        if (o.gid == s.gid) {
            // A merge needs both idle on one hive or both moving to the same place; cheap tests
            // first, all of which must hold.
            if (!(idle && s.hive) && !moving) continue;
            if (i == self || std::abs(dx) >= 30 || std::abs(dy) >= 30) continue;
            if (o.type != type || !((idle && o.idle) || (moving && o.moving))) continue; // type, act
            Squad& other = *units[i];
            const bool idleTogether = s.hive && s.hive == other.hive && idle;
            if (!idleTogether && !(moving && sameLastEntry(s, other))) continue;
            merge(s.nano > other.nano ? s : other, s.nano > other.nano ? other : s);
            refreshScan(i);
            return;
        }
        if (std::abs(dx) < 120 && std::abs(dy) < 70) {
            exchangeFire(s, *units[i]);
            refreshScan(i);
            if (out()) return;
            idle = s.act == kIdle, moving = s.act == kMoving;
        }
    }
}

void screenGame::merge(Squad& absorber, Squad& absorbed)
{
    if (absorber.view && absorber.view->parent()) absorber.view->parent()->toFront(absorber.view.get());
    absorber.blink();
    absorber.nano += absorbed.nano;
    absorbed.nano = 0;
    absorbed.dead = true;
    absorber.refresh();
    absorbed.refresh();
    updateLimits();
}

namespace {

// Plain damage of the shooter's fire at its present amount, with its chance of a critical hit.
double fireOf(screenGame& battle, const Squad& shooter, const Squad& hit)
{
    double damage = std::sqrt(shooter.nano) * shooter.dmg;
    const double r = battle.random.next();
    if (shooter.dmg_crit_c > r * 100) {
        damage *= shooter.dmg_crit_v / 100;
        battle.addMiniTxt(hit.x, hit.y - 130,
                          std::to_string(static_cast<long long>(std::floor(damage))) + "!");
    }
    return damage;
}

void shoot(screenGame& battle, Squad& shooter, Squad& target, double damage)
{
    shooter.setAct("shooting");
    shooter.setDir(target.x);
    const DamageSource source = shooter.asSource();
    target.takeDamage(damage, dmg_type_normal, "dying", false, &source);
    if (shooter.eyelaser)
        battle.add_laser_trace({shooter.x + 10 * shooter.facing, shooter.y + *shooter.eyelaser},
                               {target.x, target.y + *shooter.eyelaser});
}

} // namespace

void screenGame::exchangeFire(Squad& s, Squad& o)
{
    const double toStepping = fireOf(*this, o, s);
    const double toOther = fireOf(*this, s, o);
    if (!o.frozen()) shoot(*this, o, s, toStepping);
    shoot(*this, s, o, toOther);
    if (hooks.playSound) hooks.playSound("shooting");
    updateLimits();
}

} // namespace game
