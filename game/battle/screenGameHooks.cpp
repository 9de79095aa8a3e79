#include "game/battle/screenGameHooks.h"

#include "engine/display/Text.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"

namespace game {

namespace {

void installShellHooks(screenGame& battle, App& app)
{
    BattleHooks& hooks = battle.hooks;
    hooks.get_txt = [&app](const std::string& key) { return get_txt(app.language, key); };
    hooks.show_msg = [&app](const std::string& text) { show_msg(app, text); };
    hooks.playSound = [&app](const std::string& id) { sound_play(app, id); };
    hooks.playMusic = [&app](const std::string& track) { music_play(app, track); };

    hooks.showLoading = [&app](double timeoutMs, double fadeInMs) {
        if (app.loading) app.loading->show_loading(timeoutMs, fadeInMs);
    };
    hooks.loadingAlpha = [&app] {
        const auto& window = app.loading ? app.loading->loading_wnd : nullptr;
        return window && !window->removed() ? window->alpha : 1.0;
    };
    hooks.setLoadingText = [&app](const std::string& text) {
        const auto& window = app.loading ? app.loading->loading_wnd : nullptr;
        if (window && !window->removed() && window->dtxt) window->dtxt->setText(text);
    };
    hooks.closeLoading = [&app](std::function<void()> onClosed) {
        if (app.loading)
            app.loading->hide_loading(std::move(onClosed));
        else if (onClosed)
            onClosed();
    };
}

} // namespace

void installBattleHooks(screenGame& battle)
{
    installShellHooks(battle, battle.app());
    // Installed by their own modules as they arrive: hives and squads, input, the AI and the
    // frame loop, spells, the top bar, the editor, scenery and scripted maps, the tint cache.
}

} // namespace game
