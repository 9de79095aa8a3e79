/*
 * Fills the right-hand column of the menu with shortcuts and test actions. The buttons go into the
 * screen's front group and their records into screen.buttons. Plain ones act on the profile or
 * open a screen, while addSwitch makes the two that flip an option and rewrite their own label.
 * Shortcuts that depend on editor mode being off clear it before they open their screen.
 */
#include "game/screens/menu/DeveloperPanel.h"

#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/menu/screenMenu.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

// "debug: on", in the current language.
std::string switchLabel(const App& app, const std::string& name, bool value)
{
    return get_txt(app.language, name) + ": " + get_txt(app.language, booleanToSwitch(value));
}

// Free resources, not saved: each gain raises the energy cap, so energy ends full.
void giveLoot(App& app)
{
    login_add_resource(app, "gold", 1000);
    login_add_resource(app, "diamonds", 10);
    login_add_resource(app, "energy", app.login_obj.energymax);
}

// A switch button that flips its option and then shows the new value.
std::shared_ptr<TextButton> addSwitch(App& app, ScreenMenu& screen, double x, double y,
                                      const std::string& name, bool BuildOptions::*option)
{
    // The action needs the button that is only created by the same call, so it gets an empty
    // shared slot that is filled afterwards. The slot is weak, as the button owns the action and
    // would otherwise keep itself alive.
    auto holder = std::make_shared<std::weak_ptr<TextButton>>();
    auto button = addBtn(
        app, *screen.front, x, y, switchLabel(app, name, app.options.*option),
        [&app, holder, name, option] {
            // The option is a pointer to a member, so one function serves both switches. The flip
            // comes first because the label is read from the new value.
            app.options.*option = !(app.options.*option);
            if (auto b = holder->lock()) b->setText(switchLabel(app, name, app.options.*option));
        },
        &screen.buttons);
    *holder = button;
    return button;
}

} // namespace

void addDeveloperPanel(App& app, ScreenMenu& screen)
{
    const double sg = app.scaleGraphics;
    const double x = app.W - 80 * sg;
    const double top = screen.listTop();
    // Negative rows lie above the list top: with top = 200 and sg = 2, row(-3) is 68 and row(4) is
    // 376.
    const auto row = [&](int k) { return top + k * 22 * sg; };
    engine::Group& panel = *screen.front;

    addBtn(
        app, panel, x, row(-3), "headquarters", [&app] { show_hq(app); }, &screen.buttons);
    addBtn(
        app, panel, x, row(-2), "barrack",
        [&app] {
            // The menu's "editor" entry leaves this option on, so it has to be cleared before the
            // screen opens.
            app.options.options_editor = false;
            show_barrack(app);
        },
        &screen.buttons, commanders_ready_to_levelup(app));
    addBtn(
        app, panel, x, row(-1), "armory",
        [&app] {
            app.options.options_editor = false;
            show_armory(app);
        },
        &screen.buttons);
    addBtn(
        app, panel, x, row(0), "reset", [&app] { login_obj_reset(app); }, &screen.buttons);
    addBtn(
        app, panel, x, row(1), "loot", [&app] { giveLoot(app); }, &screen.buttons);
    addBtn(
        app, panel, x, row(2), "rush",
        [&app] {
            app.options.options_editor = false;
            // show_game gets neither the domain nor the editor mode as an argument, so both are
            // set before the call.
            app.login_obj.domain = "doom";
            show_game(app);
        },
        &screen.buttons);
    screen.debug_btn = addSwitch(app, screen, x, row(3), "debug", &BuildOptions::options_debug);
    screen.cheats_btn = addSwitch(app, screen, x, row(4), "cheats", &BuildOptions::options_cheats);
}

} // namespace game
