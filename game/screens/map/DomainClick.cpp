/*
 * Decides what a click on a domain of the map opens: its intro the first time, then a paid first
 * battle while the domain has no win, and otherwise a zoom that ends in the domain screen. Items
 * in the profile remember that the intro was shown, so the next click moves on to the following
 * step.
 */
#include "game/screens/map/DomainClick.h"

#include "engine/runtime/Runtime.h"
#include "game/screens/MissionStart.h"
#include "game/screens/map/DomainEntry.h"
#include "game/screens/map/screenMap.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"

namespace game {

namespace {

// The domain's first battle, paid; its story plays first.
void payFirstBattle(App& app, const Domain& domain)
{
    // The caller has checked that the domain has maps, as front() needs one.
    const std::string map = "map" + std::to_string(domain.maps.front());
    if (refusedForMissingMap(app, map) || refusedForHeavyCommander(app, map)) return;
    // Energy is taken only after both refusals have passed, so a refused battle costs nothing;
    // without enough energy the story is not marked either.
    if (!login_remove_resource(app, "energy", kAttackEnergy)) return;
    login_obj_add_item_lvl(app.login_obj, "story_" + map);
    storyThenBattle(app, map);
}

} // namespace

void clickDomain(App& app, ScreenMap& screen, DomainEntry& entry)
{
    if (!mayPay(app, screen, screen.leaving)) return;
    const Domain* domain = findDomain(app.rules, entry.domain);
    if (!domain) return;
    // Set before the choice below, so the profile keeps this domain even if the battle is then
    // refused.
    app.login_obj.domain = domain->id;
    const std::string intro = "domain_intro_" + domain->id;
    if (login_obj_get_item_lvl(app.login_obj, intro) == 0) {
        login_obj_add_item_lvl(app.login_obj, intro);
        show_intro(app, domain->id);
    } else if (login_obj_get_wins_by_domain(app, domain->id) == 0 && !domain->maps.empty()) {
        payFirstBattle(app, *domain);
    } else {
        // A domain without missions has no first battle: its (empty) domain screen opens.
        zoomIntoDomain(app, screen, entry);
    }
}

void zoomIntoDomain(App& app, ScreenMap& screen, DomainEntry& entry)
{
    screen.leaving = true;
    const double sg = app.scaleGraphics;
    entry.DisplayObject::toFront();
    entry.xScale = entry.yScale = sg / 6;
    // With the image itself at 1, the entry's scale alone sets the size, and the zoom can end
    // exactly at the fit scale.
    if (entry.picture.image) entry.picture.image->xScale = entry.picture.image->yScale = 1;

    engine::Transitions& transitions = app.runtime->transitions();
    for (const auto& [id, other] : screen.entries) {
        if (other.get() == &entry) continue;
        engine::TransitionOptions fade;
        // The other entries are gone after 500 ms, before the 600 ms move ends and the screen
        // switches.
        fade.time = 500;
        fade.easing = engine::easing::inQuad;
        transitions.to(other, {{"alpha", 0}}, fade);
    }
    const double s = domainFitScale(app, entry.picture);
    engine::TransitionOptions move;
    move.time = 600;
    move.easing = engine::easing::inQuad;
    std::weak_ptr<ScreenMap> weakScreen = std::static_pointer_cast<ScreenMap>(screen.shared_from_this());
    // The domain id is copied, so the callback does not depend on the entry still existing.
    move.onComplete = [&app, weakScreen, domain = entry.domain] {
        // A switch already under way (whoever started it) is not overtaken by this one.
        if (auto map = weakScreen.lock(); map && !map->dead && !app.changingscene) show_domain(app, domain);
    };
    // The end scale and place follow the same formulas as the domain screen's own picture, so the
    // switch shows no jump.
    transitions.to(std::static_pointer_cast<engine::DisplayObject>(entry.shared_from_this()),
                   {{"xScale", s},
                    {"yScale", s},
                    {"x", domainPictureX(app)},
                    {"y", app.H - entry.picture.height * s / 2}},
                   move);
}

} // namespace game
