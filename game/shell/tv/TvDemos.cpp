// The five spell demonstrations of the panel, played on the units it shows.

#include "engine/runtime/Runtime.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/tv/TvPanel.h"

namespace game {

namespace {

// Where the descent's three units land, in panel units: the armory stages its enemies there.
constexpr engine::Point kDescentSpots[] = {{190, 64}, {260, 64}, {140, -92}};
// Panel units between the start of a descent and its landing spot. As y grows downwards, a unit
// landing at y = 64 starts at 64 - 250 = -186.
constexpr double kDescentHeight = 250;

// The live units of the list as it stands (a demonstration appends to the list while it walks).
std::vector<std::shared_ptr<DemoUnit>> liveUnits(const std::vector<std::shared_ptr<DemoUnit>>& units)
{
    // The copy also shares ownership, so a unit stays valid in the caller's loop whatever happens
    // to the panel's list.
    std::vector<std::shared_ptr<DemoUnit>> live;
    for (const auto& unit : units)
        if (!unit->dead) live.push_back(unit);
    return live;
}

} // namespace

std::shared_ptr<DemoUnit> TvPanel::replace(DemoUnit& old, const std::string& utype)
{
    // The old unit is only marked here and leaves the stage at the next step. The new one starts
    // at strength 60, whatever strength the old one had.
    old.dead = true;
    auto made = addUnit(utype, 60, old.x, old.y, old.act, 1, 1);
    made->blink();
    return made;
}

void TvPanel::revertArmour()
{
    // Only the presence of ttr is tested, not its number.
    for (const auto& unit : liveUnits(units))
        if (unit->ttr) replace(*unit, "cyclope100");
}

void TvPanel::descend(double x, double y, double nano)
{
    // The unit starts above its spot, unseen, and is fully visible after 400 ms while the fall
    // takes 1400 ms. The landing act waits for the end of the fall and is skipped for a unit that
    // died on the way.
    auto unit = addUnit("l5", nano, x, y - kDescentHeight, "fly", -1, 2);
    unit->alpha = 0;
    move(unit, "alpha", 1, 400, engine::easing::inQuad);
    move(unit, "y", y, 1400, engine::easing::outQuad, [](DemoUnit& u) {
        if (!u.dead) u.setAct("landing");
    });
}

void TvPanel::act(const std::string& spell)
{
    revertArmour();
    const double power = get_spell_attr(app_, spell, "power");
    const auto shown = liveUnits(units);
    if (spell == "strike") {
        // As many enemies as the spell reaches in battle, so the picture shows what the hint says.
        double targets = get_spell_attr(app_, spell, "targets");
        for (const auto& unit : shown) {
            if (unit->gid != 2) {
                unit->setAct("special");
                continue;
            }
            if (unit->act != "idle" || targets < 1) continue;
            targets -= 1;
            const double rise = static_cast<double>(app_.random.range(30, 40));
            add_super_lighting_trace({-220, -160}, {unit->x, unit->y - rise});
            unit->takeDamage(power);
        }
    } else if (spell == "plate") {
        for (const auto& unit : shown) {
            if (unit->gid != 1) continue;
            unit->addNano(power, true);
            unit->setAct("special");
            unit->blink();
        }
    } else if (spell == "superarmor") {
        for (const auto& unit : shown)
            if (unit->gid == 1) replace(*unit, "cyclope140")->ttr = 90;
    } else if (spell == "descent") {
        for (const auto& unit : shown)
            if (unit->gid == 2 && app_.random.next() < 0.5) unit->setAct("takeoff");
        for (const engine::Point spot : kDescentSpots) descend(spot.x, spot.y, power);
    } else if (spell == "freeze") {
        for (const auto& unit : shown) {
            if (unit->gid != 2) {
                unit->setAct("special");
                continue;
            }
            if (unit->icemc) continue;
            unit->icemc = addGfxByID(app_, *unit, 0, -110, "ice_on");
            unit->icemc->alpha = 0.8;
            unit->iceTtl = static_cast<int>(app_.random.range(10, 30));
        }
    }
}

} // namespace game
