/*
 * Builds the spell-demonstration panel and keeps it moving frame by frame. addTV stacks grid,
 * picture, content group and effect layer, then registers a frame listener that calls step until
 * stopped is true. A step sweeps out dead units, merges idle neighbours, carries each unit's ice
 * or animation on and advances the effects. The units list is the shared state: an absorbed unit
 * is marked dead and leaves list and stage in the next sweep, while one flying away leaves the
 * list at once.
 */
#include "game/shell/tv/TvPanel.h"

#include "engine/display/Line.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"

namespace game {

namespace {

// The picture area in panel units (the panel is scaled scaleGraphics / 2).
constexpr double kHalfWidth = 340, kHalfHeight = 160;
// The effect layer steps as if each frame lasted this long.
constexpr double kEffectStepMs = 34;

// Lines lie 10 units apart, 69 upright and 33 across. Where i is a multiple of 10, negative ones
// and 0 included, the line is thicker, so a heavy line falls on every 100 units from the centre.
void addGrid(engine::Group& panel, double sg)
{
    const auto line = [&](engine::Point from, engine::Point to, int i) {
        auto l = panel.add<engine::Line>(from, to);
        l->setStrokeColor(0, 1, 0);
        l->alpha = 0.2;
        if (i % 10 == 0) l->strokeWidth = 2 * sg;
    };
    for (int i = -34; i <= 34; ++i) line({10.0 * i, -kHalfHeight}, {10.0 * i, kHalfHeight}, i);
    for (int i = -16; i <= 16; ++i) line({-kHalfWidth, 10.0 * i}, {kHalfWidth, 10.0 * i}, i);
}

} // namespace

std::shared_ptr<TvPanel> addTV(App& app, engine::Group& parent, std::function<bool()> ownerDead, double x,
                               double y)
{
    const double sg = app.scaleGraphics;
    auto panel = std::make_shared<TvPanel>(app, std::move(ownerDead));
    parent.insert(panel);
    panel->x = x;
    panel->y = y;
    panel->xScale = panel->yScale = sg / 2;
    panel->w = 340 * sg;
    panel->h = 160 * sg;
    addGrid(*panel, sg);
    newImage(app, *panel, "maps/tutorial.png");
    panel->content_ = panel->add<engine::Group>();
    panel->gfx = gfxGroup::make(app, panel.get());

    if (!app.runtime) return panel;
    engine::Runtime* rt = app.runtime;
    // The listener needs its own id to remove itself, but the id exists only once addFrameListener
    // has returned, so both share a token that is filled then. The weak pointer keeps the listener
    // from holding the panel alive.
    auto token = std::make_shared<engine::ListenerId>(0);
    *token =
        rt->addFrameListener([rt, token, weak = std::weak_ptr<TvPanel>(panel)](const engine::FrameEvent&) {
            auto p = weak.lock();
            if (!p || p->stopped()) {
                rt->removeListener(*token);
                return;
            }
            p->step();
        });
    return panel;
}

bool TvPanel::stopped() const
{
    return dead || removed() || (ownerDead_ && ownerDead_());
}

std::shared_ptr<DemoHive> TvPanel::addHive(double x, double y, const std::string& htype, int gid)
{
    auto hive = std::make_shared<DemoHive>(app_);
    content_->insert(hive);
    hive->x = x;
    hive->y = y;
    hive->htype = htype;
    hive->gid = gid;
    hive->build();
    return hive;
}

std::shared_ptr<DemoUnit> TvPanel::addUnit(const std::string& utype, double nano, double x, double y,
                                           const std::string& animation, double facing, int gid)
{
    auto unit = std::make_shared<DemoUnit>(app_, gfx);
    content_->insert(unit);
    unit->x = x;
    unit->y = y;
    unit->xScale = facing;
    unit->utype = utype;
    unit->gid = gid;
    unit->nano = nano;
    // build comes before setAct, which plays on the body it makes, and the facing is set before
    // refresh, which copies it to the strength text.
    unit->build();
    unit->refresh();
    unit->setAct(animation);
    units.push_back(unit);
    return unit;
}

void TvPanel::add_super_lighting_trace(engine::Point from, engine::Point to)
{
    addLightningTrace(app_.random, *gfx, from, to);
}

void TvPanel::step()
{
    removeDeadUnits();
    mergeUnits();
    // Index loop from the last, each unit held by a copy: a step may take a unit out of the list.
    for (std::size_t i = units.size(); i-- > 0;)
        if (i < units.size()) stepUnit(units[i]);
    gfx->turn(kEffectStepMs);
}

void TvPanel::removeDeadUnits()
{
    for (std::size_t i = units.size(); i-- > 0;) {
        if (!units[i]->dead) continue;
        units[i]->removeSelf();
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Two idle units of one side standing less than sqrt(10) apart become one; the later in the list
// takes the earlier's strength.
void TvPanel::mergeUnits()
{
    for (std::size_t i = units.size(); i-- > 0;) {
        for (std::size_t j = units.size(); j-- > 0;) {
            if (i >= units.size()) return; // onMerge may change the list
            if (i == j || j >= units.size()) continue;
            const auto held = units[i], absorbed = units[j]; // the hook may change the list
            DemoUnit& a = *held;
            DemoUnit& b = *absorbed;
            if (a.dead || b.dead || a.gid != b.gid || a.act != "idle" || b.act != "idle") continue;
            // The value compared is the squared distance: 3 units apart gives 9 and merges, 4
            // apart gives 16 and does not.
            if (get_dd_ex(a.x, a.y, b.x, b.y) >= 10) continue;
            a.blink();
            a.addNano(b.nano, false);
            // The absorbed unit stays in the list until the next step's sweep; until then the dead
            // test above keeps its strength from being added a second time.
            b.dead = true;
            if (onMerge) {
                auto hook = onMerge; // the hook may replace itself
                hook();
            }
        }
    }
}

void TvPanel::stepUnit(std::shared_ptr<DemoUnit> unit)
{
    DemoUnit& u = *unit;
    if (u.icemc) {
        engine::Sprite& ice = *u.icemc;
        if (ice.isPlaying()) return;
        // Once "ice_off" has played (or for ice without art) the ice goes.
        const bool forming = ice.sequence() == "ice_on";
        // The count runs only after ice_on has ended: with iceTtl at 10 the ice stays for ten more
        // steps and the eleventh starts ice_off. If that sequence cannot be set, the ice is
        // removed in the same step.
        if (forming && --u.iceTtl >= 0) return;
        if (forming && ice.setSequence("ice_off")) {
            ice.play();
            return;
        }
        ice.removeSelf();
        u.icemc.reset();
        return;
    }
    if (u.body->isPlaying()) return;
    if (u.act == "takeoff") return flyAway(unit);
    // takeDamage left the strength at 0, so a draw of 25 revives the unit with 25.
    if (u.act == "exploded") {
        u.blink();
        u.addNano(static_cast<double>(app_.random.range(10, 60)), false);
    }
    u.setAct("idle");
}

// Off the list at once; it flies down out of the picture and is removed.
void TvPanel::flyAway(std::shared_ptr<DemoUnit> unit)
{
    // Once off the list the unit is no longer stepped, merged or picked by a demonstration, so
    // nothing here sets it back to idle during its flight.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] == unit) {
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    unit->setAct("fly");
    move(unit, "alpha", 1, 800, engine::easing::inQuad);
    move(unit, "y", unit->y + 300, 1000, engine::easing::inQuad, [](DemoUnit& u) { u.removeSelf(); });
}

// Needs app_.runtime. The end callback holds the unit weakly, so it does nothing once the unit is
// gone.
void TvPanel::move(const std::shared_ptr<DemoUnit>& unit, const char* property, double to, double ms,
                   engine::Easing easing, std::function<void(DemoUnit&)> then)
{
    engine::TransitionOptions o;
    o.time = ms;
    o.easing = easing;
    if (then)
        o.onComplete = [weak = std::weak_ptr<DemoUnit>(unit), then = std::move(then)] {
            if (auto u = weak.lock()) then(*u);
        };
    app_.runtime->transitions().to(unit, {{property, to}}, o);
}

} // namespace game
