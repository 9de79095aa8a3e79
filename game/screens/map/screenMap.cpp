/*
 * Assembles the world-map screen: a background, a layer of domain entries and a layer with three
 * navigation buttons. All the buttons go into the screen's one list, which is handed to inject
 * once it is complete. The navigation is built before the domains, because it sets its blocking
 * condition on whatever the list holds at that moment. The handlers reach the screen and entries
 * through weak pointers, since the screen owns the buttons that own the handlers.
 */
#include "game/screens/map/screenMap.h"

#include "game/screens/map/DomainClick.h"
#include "game/screens/map/DomainEntry.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

void addNavigation(App& app, ScreenMap& screen)
{
    const double sg = app.scaleGraphics;
    const double x = app.W - 60 * sg;
    // Rows count upwards from the bottom: with sg 1 and H 720 they stand at 690, 668 and 646.
    const auto row = [&](int k) { return app.H - 30 * sg - k * 22 * sg; };
    engine::Group& layer = *screen.navLayer;
    addBtn(
        app, layer, x, row(0), "menu", [&app] { show_menu(app); }, &screen.buttons);
    addBtn(
        app, layer, x, row(1), "armory", [&app] { show_armory(app); }, &screen.buttons);
    addBtn(
        app, layer, x, row(2), "headquarters", [&app] { show_hq(app); }, &screen.buttons,
        commanders_ready_to_levelup(app));
    // The zoom into a domain ends in its screen: nothing else may start meanwhile.
    std::weak_ptr<ScreenMap> weakScreen = std::static_pointer_cast<ScreenMap>(screen.shared_from_this());
    // The list holds just the three navigation buttons here; domain buttons are added later and do
    // not get this condition.
    for (const auto& button : screen.buttons)
        button->disabledWhen = [weakScreen] {
            auto s = weakScreen.lock();
            // A screen that is gone counts as disabled too.
            return !s || s->leaving;
        };
}

void makeClickable(App& app, ScreenMap& screen, DomainEntry& entry)
{
    // Without an action the entry still keeps its button, hint and hover caption.
    if (!entry.clickable && !app.options.options_cheats && !app.options.options_debug) return;
    std::weak_ptr<ScreenMap> weakScreen = std::static_pointer_cast<ScreenMap>(screen.shared_from_this());
    std::weak_ptr<DomainEntry> weakEntry = std::static_pointer_cast<DomainEntry>(entry.shared_from_this());
    entry.button->act = [&app, weakScreen, weakEntry] {
        auto s = weakScreen.lock();
        auto e = weakEntry.lock();
        // Both must still exist, as clickDomain takes them by reference.
        if (s && e) clickDomain(app, *s, *e);
    };
}

} // namespace

std::shared_ptr<ScreenObj> newScreenMap(App& app, const ScreenParams*)
{
    auto screen = std::make_shared<ScreenMap>();
    screen->name = "map";
    add_hexes_background(app, *screen);
    screen->domainsLayer = screen->add<engine::Group>();
    screen->navLayer = screen->add<engine::Group>();
    addNavigation(app, *screen);
    for (const auto& [id, domain] : app.rules.domains) {
        auto entry = addDomainEntry(app, *screen->domainsLayer, screen->buttons, domain);
        makeClickable(app, *screen, *entry);
        screen->entries[id] = entry;
    }
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
