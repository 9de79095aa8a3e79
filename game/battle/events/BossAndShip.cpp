/*
 * The battle event runs as a relay of callbacks: the first boss's death sends the ship, a
 * countdown in battle time brings the reinforcements and a second boss, and that boss's death
 * brings the last one. The stages share the event object, reached through the weak pointers of a
 * Link, and each checks them again before acting. A boss that can't be added ends the relay there,
 * as no later callback is attached.
 */
#include "game/battle/events/BossAndShip.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"

namespace game {

namespace {

constexpr const char* kBossHive = "30";
constexpr const char* kFace = "l4";
// The ship's wait and flight before its reinforcements come.
constexpr double kShipWaitMs = 1000, kShipFlightMs = 5000;

// What the callbacks of the event need; they do nothing once the event or the battle is gone.
struct Link
{
    // Weak, because squads and the event's own turn keep copies of the link: a strong pointer
    // there could keep the battle or the event alive through itself.
    std::weak_ptr<screenGame> battle;
    std::weak_ptr<BossAndShip> event;
};

// The boss's armour grows with each one: 200, 300, 400.
Squad* addBoss(screenGame& b, BossAndShip& event, double armor)
{
    BattleNode* hive = b.node(kBossHive);
    // Null tells the callers to attach no callbacks, so the event goes no further.
    if (!hive) {
        engine::log("map event of " + b.map_name + ": no node " + kBossHive + ", no boss");
        return nullptr;
    }
    Squad& boss = flyIn(b, *hive, "f5", 69);
    boss.armor = armor;
    boss.defense = 300;
    boss.dmg_crit_c = 50;
    boss.dmg_crit_v = 250;
    boss.penetration = 100;
    event.bosses.push_back(boss.shared_from_this());
    return &boss;
}

void lastBoss(const Link& link)
{
    auto b = link.battle.lock();
    auto event = link.event.lock();
    if (!b || !event) return;
    Squad* boss = addBoss(*b, *event, 400);
    if (!boss) return;
    boss->oneshot = true;
    boss->onLanding = [link] {
        auto battle = link.battle.lock();
        if (!battle || !link.event.lock()) return;
        // Whatever side holds the node by then, its hive changes; a node that is no hive is left
        // alone.
        if (Hive* hive = screenGame::asHive(battle->node(kBossHive))) hive->changeHType("tesla");
    };
}

// The ship has arrived: reinforcements while the battle runs, then it leaves.
void reinforce(const Link& link)
{
    auto b = link.battle.lock();
    auto event = link.event.lock();
    if (!b || !event) return;
    // Only the squads depend on the battle still running; the ship flies off below in either case.
    if (!b->dead && !battleEnded(*b)) {
        const auto& light = b->game_players[2].light;
        for (const char* id : {"44", "45", "5", "48", "43"}) {
            // A missing node costs only its own squad, and the loop goes on to the next.
            if (BattleNode* node = b->node(id))
                flyIn(*b, *node, light, 100);
            else
                engine::log("map event of " + b->map_name + ": no node " + id + ", no reinforcement there");
        }
        if (Squad* boss = addBoss(*b, *event, 300)) boss->onDead = [link] { lastBoss(link); };
    }
    auto ship = event->ship.lock();
    if (!ship) return;
    engine::TransitionOptions leave;
    leave.delay = 2000;
    leave.time = 6000;
    leave.easing = engine::easing::inQuad;
    b->runtime().transitions().to(ship, {{"x", -1000}, {"y", -80}, {"xScale", 0.25}, {"yScale", 0.25}},
                                  leave);
}

void sendShip(const Link& link)
{
    auto b = link.battle.lock();
    auto event = link.event.lock();
    if (!b || !event) return;
    auto ship = event->show(b->gfxLower->add<engine::Group>());
    // Starts beyond the right edge at a fifth of its size, so the flight in also makes it grow to
    // full scale.
    ship->x = screenGame::kWorldWidth + 500;
    ship->y = -100;
    ship->xScale = ship->yScale = 0.2;
    addPicture(b->app(), *ship, "maps/map36_ship.png");
    event->ship = ship;
    radioLine(*b, "kv27_reinforcement_l4", kFace, 6000);
    engine::TransitionOptions arrive;
    arrive.delay = kShipWaitMs;
    arrive.time = kShipFlightMs;
    arrive.easing = engine::easing::outQuad;
    b->runtime().transitions().to(ship, {{"x", 1024}, {"y", 60}, {"xScale", 1}, {"yScale", 1}}, arrive);
    // The flight only draws: the reinforcements come by battle time, which a slow wall clock or a
    // pause holds back alike on every copy of the battle.
    event->reinforceInMs = kShipWaitMs + kShipFlightMs;
    setMapEventTurn(*b, *event, [link](double dt) {
        auto e = link.event.lock();
        // Empty means the reinforcements have already come, so later turns do nothing.
        if (!e || !e->reinforceInMs) return;
        *e->reinforceInMs -= dt;
        if (*e->reinforceInMs > 0) return;
        // Cleared before the call so that the stage runs once. From 6000 ms, turns of 2500 ms
        // leave 3500, 1000 and then -1500, and the third one fires.
        e->reinforceInMs.reset();
        reinforce(link);
    });
}

} // namespace

// The squad is added at the node and then lifted to the top edge by y = 0. Its path holds that
// node as the only stop, and the target is set before the direction that is taken from it.
Squad& flyIn(screenGame& b, BattleNode& node, const std::optional<std::string>& utype, double strength)
{
    const std::shared_ptr<BattleNode> target = b.nodePtr(node);
    Squad& s = b.addUnit(target, utype, strength, 2);
    s.y = 0;
    s.vy = 0;
    s.setAct("fly");
    s.path = {{node._id, nullptr}};
    s.setTar(target);
    s.setDirByTar();
    s.place();
    return s;
}

std::shared_ptr<MapEvent> buildBossAndShip(screenGame& b)
{
    auto event = std::make_shared<BossAndShip>();
    const Link link{std::static_pointer_cast<screenGame>(b.shared_from_this()), event};
    Squad* boss = addBoss(b, *event, 200);
    // Without a first boss the event is still returned, but it has no callbacks and stays idle.
    if (!boss) return event;
    boss->onLanding = [link] {
        if (auto battle = link.battle.lock(); battle && link.event.lock())
            radioLine(*battle, "kv27_l4_my_ombrel_squad_called_for_action", kFace, 5000);
    };
    // Its death brings the ship, whether it had landed or not.
    boss->onDead = [link] { sendShip(link); };
    return event;
}

} // namespace game
