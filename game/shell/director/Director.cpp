#include "game/shell/director/Director.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/HintBar.h"
#include "game/shell/App.h"
#include "game/shell/gui/Window.h"
#include "game/shell/startup/Startup.h"

namespace game {

bool Director::changeScene(App& app, const ScreenParams* params, const std::string& module)
{
    const ScreenConstructor* construct = app.screens.find(module);
    if (!construct) {
        engine::log("director: no screen module " + module);
        return false;
    }
    // A shop or energy window belongs to the screen it was opened on.
    closeModalWindow(app);
    if (current_) {
        // The clean-up runs once, even if it triggers another switch.
        if (auto removeAll = std::move(current_->removeAll)) {
            current_->removeAll = nullptr;
            removeAll();
        }
        current_->dead = true;
        current_->removeSelf();
        current_.reset();
    }
    hideHintBar(app);
    if (app.hints) app.hints->setBottomGap(0); // a battle may have lifted it

    auto screen = (*construct)(app, params);
    if (!screen) {
        engine::log("director: " + module + " built no screen");
        return false;
    }
    app.runtime->stage().insert(0, screen);
    current_ = std::move(screen);
    return true;
}

} // namespace game
