/*
 * Building the event gives bodies to the floors only; the sign and chains start as plain pictures
 * and hang still. Player and autoplay taps both become the "sign" command, which ends in tap().
 * Once the four hives agree, fall() sets `fallen` for good, gives the sign and chain pieces their
 * bodies, and makes crush() the work of each later turn. The chain list must keep its creation
 * order, since waking joins each link to the piece before it.
 */
#include "game/battle/events/FallingSign.h"

#include "engine/Log.h"
#include "engine/display/Circle.h"
#include "engine/display/Rect.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr int kLinksPerChain = 23;
constexpr double kAnchorRadius = 10;

engine::BodyOptions bodyOptions(engine::BodyType type, engine::BodyShape shape, double bounce)
{
    return {type, shape, 1, 0.3, bounce};
}

// An invisible floor along the line between two nodes, 6 units thick.
void addFloor(screenGame& b, FallingSign& event, const BattleNode& from, const BattleNode& to)
{
    // Nodes at (0, 0) and (300, 400) give a length of 500, a centre of (150, 200) and a turn of
    // about 53 degrees.
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    auto floor = event.show(std::make_shared<engine::Rect>(length, 6));
    floor->x = (from.x + to.x) / 2;
    floor->y = (from.y + to.y) / 2;
    floor->rotation = degrees(std::atan2(dy, dx));
    floor->isVisible = false;
    b.gfxmc->Group::insert(floor);
    engine::PhysicsWorld* physics = b.app().physics.get();
    // Without physics, or with both nodes on one spot, the invisible rectangle stays but has no
    // body and isn't listed as a floor.
    if (!physics || length <= 0) return;
    const auto body = physics->addBody(
        floor, bodyOptions(engine::BodyType::staticBody, engine::BodyShape::box(length, 6), 0.2));
    if (body) event.floors.push_back(body);
}

// A chain hanging from the node along the angle: an invisible anchor, then links overlapping by half.
void addChain(screenGame& b, FallingSign& event, const BattleNode& node, double angle)
{
    auto anchor = event.show(std::make_shared<engine::Circle>(kAnchorRadius));
    anchor->x = node.x;
    anchor->y = node.y;
    anchor->isVisible = false;
    b.gfxmc->Group::insert(anchor);
    // The anchor goes in first: waking starts a new chain at each anchor.
    event.chain.push_back({anchor, true});
    engine::Point at{node.x, node.y};
    for (int i = 0; i < kLinksPerChain; ++i) {
        auto link =
            event.show(addPicture(b.app(), *b.gfxmc, i % 2 ? "maps/chainPart1.png" : "maps/chainPart2.png"));
        // The step is half of the width plus 10, taken along the angle: a picture 30 wide moves
        // the centre on by 20, so at angle 0 the first link sits 20 to the right of the node.
        const double length = link->width() + 10;
        at.x += length * std::cos(angle) / 2;
        at.y += length * std::sin(angle) / 2;
        link->x = at.x;
        link->y = at.y;
        link->rotation = degrees(angle);
        event.chain.push_back({link, false});
    }
}

} // namespace

std::shared_ptr<MapEvent> buildFallingSign(screenGame& b)
{
    auto event = std::make_shared<FallingSign>();
    event->battle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    using Ends = std::pair<const char*, const char*>;
    for (const auto& [from, to] : {Ends{"26", "27"}, Ends{"26", "19"}, Ends{"27", "28"}})
        addFloor(b, *event, *b.node(from), *b.node(to));

    auto sign = event->show(b.gfxmc->add<engine::Group>());
    sign->x = (b.node("37")->x + b.node("39")->x) / 2;
    // The sign's body is 280 high, so 140 above the middle puts its lower edge at half the world's
    // height.
    sign->y = screenGame::kWorldHeight / 2 - 140;
    addPicture(b.app(), *sign, "maps/map19_sign.png");
    event->flashing = addPicture(b.app(), *sign, "maps/map19_sign1.png");
    addPicture(b.app(), *sign, "maps/map19_sign5.png");
    event->sign = sign;

    constexpr double pi = std::numbers::pi;
    using Hang = std::pair<const char*, double>;
    // Angle 0 runs right and pi runs left, so the chains reach towards each other. The 0.08 tilts
    // the second pair slightly downwards, as y grows towards the bottom.
    for (const auto& [id, angle] : {Hang{"37", 0}, Hang{"39", pi}, Hang{"38", 0.08}, Hang{"40", pi - 0.08}})
        addChain(b, *event, *b.node(id), angle);
    // The chains were inserted after the sign and would otherwise be drawn over it.
    b.gfxmc->toFront(sign.get());
    // The tap changes the battle: a command, so that a replay (or another copy) taps at the same frame.
    addCommandKind(b, "sign", [weak = std::weak_ptr<FallingSign>(event)](screenGame&, const BattleCommand&) {
        if (auto e = weak.lock()) e->tap();
    });
    sign->addTapListener([&b](const engine::TapEvent&) {
        issueCommand(b, "sign", "tap");
        return true;
    });

    Squad& boss = b.addUnit(b.nodePtr(*b.node("35")), "boss1", 666, 2);
    boss.restricted = std::vector<std::string>{"7", "9", "8"};
    boss.conquer = false;
    if (Hive* home = screenGame::asHive(b.node("7"))) home->restricted = b.player_gid;
    // The boss falls only to the sign, so the computer playing the player's side must tap it too.
    if (b.app().autoplay && b.ai)
        event->turn = [weak = std::weak_ptr<FallingSign>(event)](double) {
            if (auto e = weak.lock()) e->tapWhenTold();
        };
    return event;
}

bool FallingSign::hivesShareASide(const screenGame& b) const
{
    std::optional<int> side;
    for (const char* id : {"1", "2", "12", "13"}) {
        const BattleNode* hive = b.node(id);
        // A missing node or one that is no longer a hive counts as disagreement. Sides 1, 1, 1, 2
        // fail at the fourth hive, while 0, 0, 0, 0 pass.
        if (!hive || hive->utype != "hive" || (side && *side != hive->gid)) return false;
        side = hive->gid;
    }
    return true;
}

void FallingSign::tapWhenTold()
{
    auto b = battle.lock();
    // Checking hive 1 for neutral is enough, because the shared-side test makes the other three
    // equal to it.
    const BattleNode* one = b ? b->node("1") : nullptr;
    // As the player's tap does: a command, so that a recording of the battle holds it.
    if (!fallen && one && one->gid != 0 && hivesShareASide(*b)) issueCommand(*b, "sign", "tap");
}

void FallingSign::tap()
{
    auto b = battle.lock();
    if (fallen || !b) return;
    // The flash comes before the test of the hives, so a tap that can't bring the sign down still
    // gets an answer. It blinks the picture's children one by one.
    if (auto picture = std::dynamic_pointer_cast<engine::Group>(flashing.lock()))
        for (const auto& pixels : picture->children()) transitionBlink(b->runtime(), pixels);
    if (!hivesShareASide(*b)) return;
    engine::PhysicsWorld* physics = b->app().physics.get();
    // `fallen` is still false here, so the event stays in its hanging state.
    if (!physics) {
        engine::log("map event of " + b->map_name + ": no physics world, the sign stays");
        return;
    }
    fall(*b, *physics);
}

void FallingSign::fall(screenGame& b, engine::PhysicsWorld& physics)
{
    auto s = sign.lock();
    if (!s) return;
    fallen = true;
    signBody =
        physics.addBody(s, bodyOptions(engine::BodyType::dynamicBody, engine::BodyShape::box(100, 280), 0.1));
    wakeChain(b, physics);
    // Two blasts at each of four points around the sign's centre, eight in all.
    for (double dx : {-50.0, 50.0})
        for (double dy : {-110.0, 110.0})
            for (int i = 0; i < 2; ++i) addBlast(b, "blast_red_", s->x + dx, s->y + dy);
    std::weak_ptr<FallingSign> self = std::static_pointer_cast<FallingSign>(shared_from_this());
    physics.addCollisionListener(signBody, [self](const engine::Collision& c) {
        auto e = self.lock();
        auto battle = e ? e->battle.lock() : nullptr;
        if (!battle || c.points.empty()) return;
        // Only contacts with the listed floors spark; the sign brushing a chain link draws
        // nothing.
        if (std::find(e->floors.begin(), e->floors.end(), c.other) != e->floors.end())
            addBlast(*battle, "blast_blue_", c.points.front().x, c.points.front().y);
    });
    setMapEventTurn(b, *this, [self](double) {
        if (auto e = self.lock()) e->crush();
    });
}

// Each piece wakes in creation order: an anchor stays put, a link hangs from the piece before it.
void FallingSign::wakeChain(screenGame& b, engine::PhysicsWorld& physics)
{
    // Zero stands for no body to hang from. A piece that is gone resets it, so the next link gets
    // no pivot and drops free, with the links after it hanging from that one.
    engine::BodyId previous = 0;
    engine::Point previousAt;
    for (const ChainPiece& piece : chain) {
        auto obj = piece.obj.lock();
        if (!obj || obj->removed()) {
            previous = 0;
            continue;
        }
        if (piece.anchor) {
            previous = physics.addBody(obj, bodyOptions(engine::BodyType::staticBody,
                                                        engine::BodyShape::circle(kAnchorRadius), 0.2));
        } else {
            // A link without its picture still hangs as a small box.
            const auto shape =
                engine::BodyShape::box(std::max(obj->width(), 1.0), std::max(obj->height(), 1.0));
            const engine::BodyId link =
                physics.addBody(obj, bodyOptions(engine::BodyType::dynamicBody, shape, 0.1));
            // The joint sits at the centre of the previous piece, which is why previousAt is
            // updated after every piece, anchors included.
            if (previous && link) physics.addPivot(previous, link, previousAt);
            previous = link;
        }
        previousAt = {obj->x, obj->y};
        // One number is drawn from the app's generator for each piece still present, so adding or
        // skipping draws shifts the numbers that later code gets.
        if (b.app().random.next() < 0.3) addBlast(b, "blast_red_", obj->x, obj->y);
    }
}

void FallingSign::crush()
{
    auto b = battle.lock();
    auto s = sign.lock();
    if (!b || !s) return;
    bool crushed = false;
    // Loops over a copy, so a change to the battle's list while squads die can't upset the loop,
    // and each squad stays alive until it ends.
    for (const std::shared_ptr<Squad>& squad : std::vector<std::shared_ptr<Squad>>(b->units)) {
        if (!hit_test_rec_ex(s->x, s->y, kCrushWidth, kCrushHeight, squad->x, squad->y)) continue;
        addBlast(*b, "blast_blue_", squad->x, squad->y - 20);
        // No damage: the statistics count none of these deaths. A squad already dead keeps its
        // animation.
        if (squad->dead) continue;
        squad->dieInto("exploded", 100);
        crushed = true;
    }
    // Runs once after the loop, however many squads died, and not at all on turns when none did.
    if (crushed) b->updateLimits();
}

} // namespace game
