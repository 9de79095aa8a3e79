// The help pages' demonstrations: chains of transitions on the page's panel. Every step checks
// its generation (HelpSteps), so a page change or the closing of the window stops a chain at once.

#include "engine/display/Image.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/help/HelpSteps.h"
#include "game/battle/help/HelpWindow.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/tv/TvPanel.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Where pages place their hives, in panel units.
constexpr engine::Point kLeft{-220, -8}, kMiddle{190, 64}, kRight{270, 64};
// The waypoints of the road from the left hive to the middle one.
const std::vector<engine::Point> kRoad = {{0, -8}, {130, 64}};

double span(engine::Point a, engine::Point b)
{
    return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
}

engine::Point at(const engine::DisplayObject& object)
{
    return {object.x, object.y};
}

// A pointer group on the panel at (x, y), its picture 30 units below its origin.
std::shared_ptr<engine::Group> addPointer(App& app, TvPanel& panel, engine::Point p, const std::string& image)
{
    auto pointer = panel.add<engine::Group>();
    pointer->x = p.x;
    pointer->y = p.y;
    newImage(app, *pointer, image)->y = 30;
    return pointer;
}

void showPointerImage(App& app, engine::Group& pointer, const std::string& image)
{
    while (pointer.numChildren() > 0) pointer.removeAt(0);
    newImage(app, pointer, image)->y = 30;
}

// A spent marker goes to the panel's effect layer, which removes it once its animation ends.
void playAndDrop(TvPanel& panel, const std::shared_ptr<engine::Sprite>& marker, const std::string& sequence)
{
    if (marker->setSequence(sequence)) marker->play();
    panel.gfx->insertOneShot(marker);
}

struct Gesture
{
    std::shared_ptr<DemoHive> from, to;
    std::shared_ptr<DemoUnit> unit;
    std::vector<engine::Point> waypoints;
    bool fly = false;
    std::string arrival = "special"; // the unit's animation on arrival
    std::function<void()> onPointer, onUnit;
};

Gesture gesture(std::shared_ptr<DemoHive> from, std::shared_ptr<DemoHive> to, std::shared_ptr<DemoUnit> unit,
                std::vector<engine::Point> waypoints = {})
{
    Gesture g;
    g.from = std::move(from);
    g.to = std::move(to);
    g.unit = std::move(unit);
    g.waypoints = std::move(waypoints);
    return g;
}

void arrive(const HelpSteps& s, const Gesture& g, const std::shared_ptr<engine::Sprite>& marker)
{
    auto panel = s.panel.lock();
    if (!panel) return;
    g.unit->setAct(g.arrival);
    g.to->setGid(g.unit->gid);
    playAndDrop(*panel, marker, "attack_off");
    if (g.onUnit) g.onUnit();
}

// The unit walks the remaining legs one after another, 4 ms per unit of the leg's span.
void walk(const HelpSteps& s, const Gesture& g, std::size_t leg,
          const std::shared_ptr<engine::Sprite>& marker)
{
    const engine::Point next = leg < g.waypoints.size() ? g.waypoints[leg] : at(*g.to);
    const double ms = 4 * span(at(*g.unit), next);
    s.to(g.unit, {{"x", next.x}, {"y", next.y}}, ms, 0, engine::easing::linear, [s, g, leg, marker] {
        if (leg < g.waypoints.size())
            walk(s, g, leg + 1, marker);
        else
            arrive(s, g, marker);
    });
}

// The flight goes straight: x evenly, y eased back first, so the unit lifts before it comes down.
void flyTo(const HelpSteps& s, const Gesture& g, const std::shared_ptr<engine::Sprite>& marker)
{
    const engine::Point target = at(*g.to);
    const double ms = 4 * span(at(*g.unit), target);
    s.to(g.unit, {{"x", target.x}}, ms, 0, engine::easing::linear);
    s.to(g.unit, {{"y", target.y}}, ms, 0, engine::easing::inBack, [s, g, marker] { arrive(s, g, marker); });
}

// The pointer drags from one hive to the other, then the unit goes there and takes the hive.
void send(const HelpSteps& s, Gesture g)
{
    auto panel = s.panel.lock();
    if (!panel) return;
    auto pointer = addPointer(s.app, *panel, at(*g.from), "image/ico/mouse_left.png");
    g.from->selectOn();
    const engine::Point target = at(*g.to);
    s.to(pointer, {{"x", target.x}, {"y", target.y}}, 2 * span(at(*g.from), target), 500,
         engine::easing::linear, [s, g, pointer, target] {
             auto tv = s.panel.lock();
             auto marker = addGfxByID(s.app, *tv, target.x, target.y - 60, "attack_over", 1);
             g.unit->parent()->toFront(g.unit.get());
             g.unit->setAct(g.fly ? "fly" : "moving");
             g.from->selectOff();
             showPointerImage(s.app, *pointer, "image/ico/mouse.png");
             s.to(pointer, {{"alpha", 0}}, 500, 100, engine::easing::linear,
                  [pointer] { transitionRemoveSelfHandler(pointer); });
             if (g.onPointer) g.onPointer();
             if (g.fly)
                 flyTo(s, g, marker);
             else
                 walk(s, g, 0, marker);
         });
}

void fadeOutThen(const HelpSteps& s, const std::shared_ptr<DemoUnit>& unit, std::function<void()> then)
{
    s.to(unit, {{"alpha", 0}}, 1000, 2000, engine::easing::linear, std::move(then));
}

struct CaptureScene
{
    std::shared_ptr<DemoHive> left, middle, right;
    std::shared_ptr<DemoUnit> unit;
};

CaptureScene buildCaptureScene(TvPanel& panel, const std::string& leftType)
{
    CaptureScene c;
    c.left = panel.addHive(kLeft.x, kLeft.y, leftType, 3);
    c.unit = panel.addUnit("cyclope100", 60, kLeft.x, kLeft.y, "idle", 1, 3);
    c.middle = panel.addHive(kMiddle.x, kMiddle.y, "normal", 2);
    c.right = panel.addHive(kRight.x, kRight.y, "normal", 2);
    return c;
}

void resetCapture(const CaptureScene& c)
{
    c.middle->setGid(2);
    c.right->setGid(2);
    c.unit->x = kLeft.x;
    c.unit->y = kLeft.y;
    c.unit->alpha = 1;
}

// Capture by sending: left hive to the middle one along the road, then on to the right one.
void loopCapture(const HelpSteps& s, const CaptureScene& c)
{
    resetCapture(c);
    Gesture second = gesture(c.middle, c.right, c.unit);
    second.onUnit = [s, c] { fadeOutThen(s, c.unit, [s, c] { loopCapture(s, c); }); };
    Gesture first = gesture(c.left, c.middle, c.unit, kRoad);
    first.onUnit = [s, second] { send(s, second); };
    send(s, first);
}

// The air hive: one flight straight over the middle hive to the right one.
void loopFlight(const HelpSteps& s, const CaptureScene& c)
{
    resetCapture(c);
    Gesture flight = gesture(c.left, c.right, c.unit);
    flight.fly = true;
    flight.arrival = "landing";
    flight.onUnit = [s, c] { fadeOutThen(s, c.unit, [s, c] { loopFlight(s, c); }); };
    send(s, flight);
}

struct MergeScene
{
    std::shared_ptr<DemoHive> a, b, c;
};

void upgradeAfterMerge(const HelpSteps& s, const MergeScene& m, std::shared_ptr<DemoUnit> u1,
                       std::shared_ptr<DemoUnit> u2);

// Two units gather on C and merge; the merge hook then upgrades C by a double click.
void loopMerge(const HelpSteps& s, const MergeScene& m)
{
    auto panel = s.panel.lock();
    if (!panel || !s.current()) return;
    for (const auto& hive : {m.a, m.b, m.c}) hive->setGid(3);
    auto u1 = panel->addUnit("cyclope100", 30, m.a->x, m.a->y, "idle", 1, 3);
    auto u2 = panel->addUnit("cyclope100", 30, m.b->x, m.b->y, "idle", -1, 3);
    if (m.c->lvl > 3) {
        m.c->lvl = 1;
        m.c->recolor();
    }
    panel->onMerge = [s, m, u1, u2] {
        auto tv = s.panel.lock();
        if (!s.current() || !(u1->dead || u2->dead)) return;
        tv->onMerge = nullptr; // once per round
        upgradeAfterMerge(s, m, u1, u2);
    };
    Gesture second = gesture(m.b, m.c, u2);
    second.arrival = "idle";
    Gesture first = gesture(m.a, m.c, u1, kRoad);
    first.arrival = "idle";
    first.onPointer = [s, second] { send(s, second); };
    send(s, first);
}

void upgradeAfterMerge(const HelpSteps& s, const MergeScene& m, std::shared_ptr<DemoUnit> u1,
                       std::shared_ptr<DemoUnit> u2)
{
    auto panel = s.panel.lock();
    m.c->showUpgrade();
    auto pointer = addPointer(s.app, *panel, at(*m.c), "image/ico/mouse.png");
    const auto click = [&s, &pointer](double delay, std::function<void()> then) {
        auto press = newImage(s.app, *pointer, "image/ico/mouse_left.png");
        press->y = 30;
        press->alpha = 0;
        s.to(press, {{"alpha", 1}}, 200, delay, engine::easing::inQuad, [press, then] {
            transitionRemoveSelfHandler(press);
            if (then) then();
        });
    };
    // The double click 600 ms after the merge: the second press 400 ms after the first.
    click(600 + 100, nullptr);
    click(600 + 500, [s, m, u1, u2, pointer] {
        s.to(pointer, {{"alpha", 0}}, 300, 100, engine::easing::linear,
             [pointer] { transitionRemoveSelfHandler(pointer); });
        u1->takeDamage(50);
        u2->takeDamage(50);
        m.c->hideUpgrade();
        m.c->lvl += 1;
        m.c->recolor();
        std::vector<std::shared_ptr<DemoUnit>> left;
        for (const auto& u : {u1, u2})
            if (!u->dead) left.push_back(u);
        if (left.empty()) return s.after(3000, [s, m] { loopMerge(s, m); });
        auto waiting = std::make_shared<std::size_t>(left.size());
        for (const auto& u : left)
            fadeOutThen(s, u, [s, m, u, waiting] {
                u->dead = true;
                if (--*waiting == 0) loopMerge(s, m);
            });
    });
}

void pageMerge(const HelpSteps& s, TvPanel& panel)
{
    MergeScene m;
    m.a = panel.addHive(kLeft.x, kLeft.y, "normal", 1);
    m.b = panel.addHive(kRight.x, kRight.y, "normal", 1);
    m.c = panel.addHive(kMiddle.x, kMiddle.y, "normal", 1);
    loopMerge(s, m);
}

// A still scene: the player's hive with a unit, an enemy hive with a unit, and the special hive.
void stillScene(TvPanel& panel, const std::string& ownUnit, engine::Point enemyAt, engine::Point specialAt,
                const std::string& special)
{
    panel.addHive(kLeft.x, kLeft.y, "normal", 3);
    panel.addUnit(ownUnit, 30, kLeft.x, kLeft.y, "idle", 1, 3);
    panel.addHive(enemyAt.x, enemyAt.y, "normal", 4);
    panel.addUnit("l5", 30, enemyAt.x, enemyAt.y, "idle", -1, 4);
    panel.addHive(specialAt.x, specialAt.y, special, 4);
}

} // namespace

bool HelpSteps::current() const
{
    auto w = window.lock();
    auto p = panel.lock();
    return w && !w->removed() && p && !p->dead && !p->removed() && w->page_i == generation;
}

void HelpSteps::to(const std::shared_ptr<engine::DisplayObject>& object,
                   const std::vector<std::pair<std::string, double>>& targets, double time, double delay,
                   engine::Easing easing, std::function<void()> then) const
{
    engine::TransitionOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    if (then)
        o.onComplete = [self = *this, then = std::move(then)] {
            if (self.current()) then();
        };
    app.runtime->transitions().to(object, targets, o);
}

void HelpSteps::after(double delay, std::function<void()> then) const
{
    auto p = panel.lock();
    if (!p) return;
    app.runtime->timers().start(
        delay,
        [self = *this, then = std::move(then)] {
            if (self.current()) then();
        },
        1, p);
}

void startHelpPage(const HelpSteps& s, int page)
{
    auto panel = s.panel.lock();
    if (!panel || !s.app.runtime) return;
    switch (page) {
    case 1:
        return loopCapture(s, buildCaptureScene(*panel, "normal"));
    case 2:
        return loopFlight(s, buildCaptureScene(*panel, "air"));
    case 3:
        return pageMerge(s, *panel);
    case 4:
        return stillScene(*panel, "l1", kRight, kMiddle, "heavy");
    default:
        return stillScene(*panel, "cyclope100", kMiddle, kRight, "tesla");
    }
}

} // namespace game
