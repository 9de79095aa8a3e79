// The row of option buttons in the top-left corner of the HUD.

#include "engine/display/Circle.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/play/PlayerCommands.h"
#include "game/battle/screenGame.h"
#include "game/lib/HintBar.h"
#include "game/lib/ombrel.h"
#include "game/online/ClientService.h"
#include "game/shell/App.h"
#include "game/shell/director/FadeCurtain.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/GuiButton.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>
#include <array>

namespace game {

double optionRadius(const App& app)
{
    return 22 * app.scaleGraphics * app.scaleGraphics / 3;
}

double optionRowTop(const App& app)
{
    // Just below the screen caption, which shares the top-left corner.
    return std::max(26 * app.scaleGraphics,
                    sceneCaptionBottom(app) + optionRadius(app) + 2 * app.scaleGraphics);
}

// A button without an option shows its main icon. With option_lock set, the lock button gives
// image/ico/lock.png, otherwise image/ico/unlock.png.
std::string OptionButton::iconPath() const
{
    const bool on = option && battle_->app().login_obj.*option;
    return "image/ico/" + (option && !on ? iconOff : icon) + ".png";
}

// The old icon is removed first, or the two would lie on top of each other. The scale is set again
// because the icon is a new object.
void OptionButton::refresh()
{
    if (!option) return;
    if (iconView) iconView->removeSelf();
    iconView = newImage(battle_->app(), *this, iconPath());
    iconView->xScale = iconView->yScale = battle_->app().scaleGraphics / 2;
}

// An option wins over an action: when both are given, the action doesn't run.
void OptionButton::act()
{
    if (option) {
        bool& field = battle_->app().login_obj.*option;
        // Not saved here: the profile is written at its next save.
        field = !field;
        refresh();
    } else if (action) {
        action();
    }
    // Comes after the flip because applyZoom works from the new value of the option.
    if (option == &LoginObj::option_zoom) applyZoom(*battle_);
}

std::shared_ptr<OptionButton> addOption(screenGame& b, double x, double y, const std::string& icon,
                                        const std::string& iconOff, OptionButton::Option option,
                                        std::function<void()> action)
{
    App& app = b.app();
    const double sg = app.scaleGraphics;
    auto button = std::make_shared<OptionButton>(b, icon, iconOff, option, std::move(action));
    b.facemc->insert(button);
    button->x = x;
    button->y = y;
    button->xScale = button->yScale = sg / 3;
    auto ring = button->add<engine::Circle>(22 * sg);
    // The ring's radius on the screen is optionRadius: 22 sg inside the group scaled sg/3.
    ring->setFillColor(0, 0, 0, 0);
    ring->setStrokeColor(1, 1, 1);
    ring->strokeWidth = std::max(sg, 1.0);
    if (option) {
        button->refresh();
    } else {
        button->iconView = newImage(app, *button, button->iconPath());
        button->iconView->xScale = button->iconView->yScale = sg / 2;
    }
    // Acts on a release over it through the battle's pointer navigation; hidden, it is not picked.
    auto record = addButton(b.buttons, button);
    record->r = optionRadius(app);
    std::weak_ptr<OptionButton> weak = button;
    // Once the battle has ended the buttons that left upwards may still reach into the screen.
    record->disabledWhen = [weak, &b] {
        auto self = weak.lock();
        return !self || !self->isVisible || battleEnded(b);
    };
    record->act = [weak] {
        if (auto self = weak.lock(); self && !self->removed()) self->act();
    };
    return button;
}

void restartBattle(screenGame& b)
{
    App& app = b.app();
    // Restarts also without the energy; then nothing is taken.
    login_remove_resource(app, "energy", 5);
    // The map alone: a single-player battle with the player as side 1, also after an online one.
    show_game(app, b.map_name);
}

void addOptionButtons(screenGame& b)
{
    App& app = b.app();
    const double sg = app.scaleGraphics;
    BattleHud& hud = b.hud;
    const double top = optionRowTop(app);
    const auto at = [&](int column, int row, const char* icon, const char* iconOff,
                        OptionButton::Option option, std::function<void()> action) {
        return addOption(b, 26 * sg + column * 34 * sg, top + row * 34 * sg, icon, iconOff, option,
                         std::move(action));
    };
    hud.option_menu_btn = at(0, 0, "menu", "menu", nullptr, [&b] { pause_switch(b); });
    hud.option_zoom_btn = at(1, 0, "zoomin", "zoomout", &LoginObj::option_zoom, nullptr);
    hud.option_help_btn = at(2, 0, "help", "help", nullptr, [&b] {
        if (b.hooks.showHelp) b.hooks.showHelp(1);
    });
    hud.option_lock_btn = at(3, 0, "lock", "unlock", &LoginObj::option_lock, nullptr);
    hud.option_sent_btn = at(4, 0, "full", "half", &LoginObj::option_sent, nullptr);
    if (app.options.options_cheats)
        hud.option_quake_btn =
            at(5, 0, "quake", "quake", nullptr, [&b] { issueCommand(b, "quake", quakeText(-1, false)); });
    hud.option_restart_btn = at(0, 1, "restart", "restart", nullptr, [&b] { restartBattle(b); });
    hud.option_exit_btn = at(0, 2, "exit", "exit", nullptr, [&app, &b] {
        if (b.multiplayer)
            leaveOnlineBattle(app);
        else
            show_domain(app);
    });
    // Shown only while paused.
    hud.option_restart_btn->isVisible = hud.option_exit_btn->isVisible = false;
    lineUpHudCounters(b);
}

void lineUpHudCounters(screenGame& b)
{
    const double sg = b.app().scaleGraphics;
    // Along the bottom edge, right of the five spell buttons: at the left edge's middle, where the
    // counters stood first, many maps put the player's first hive, and with the whole world shown
    // the bottom edge lies outside the world.
    // The editor has no spell bar but its palette along the bottom: there they stand at the top
    // left, under the option buttons.
    const double y = b.editor ? 75 * sg : b.runtime().height() - 22 * sg;
    double x = b.editor ? 20 * sg : 20 * sg + 5 * 35 * sg;
    const std::array<std::pair<engine::Group*, engine::Group*>, 3> counters = {
        std::pair{b.squadsico.get(), b.squadstxt.get()},
        std::pair{b.populationico.get(), b.populationtxt.get()},
        std::pair{b.hivesico.get(), b.hivestxt.get()}};
    for (const auto& [icon, text] : counters) {
        if (!icon || !text) continue;
        const double shift = text->x - icon->x;
        icon->x = x;
        icon->y = y;
        text->x = x + shift;
        text->y = y;
        // Room for a counter of five characters ("12/20") in the 12 sg font.
        x += shift + 44 * sg;
    }
    // Hints stand above the spell bar and the counters, which the strip would cover (a refused
    // spell's line would hide the very badge that flashes).
    if (b.app().hints) b.app().hints->setBottomGap(hudBottomBand(b));
}

} // namespace game
