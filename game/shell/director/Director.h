#pragma once

#include "game/shell/director/ScreenObj.h"

#include <memory>
#include <string>

namespace game {

struct App;

// The scene switcher: one current screen at a time, always at the bottom of the stage, below
// `mainGroup` and the overlays above it.
class Director
{
public:
    // Removes the current screen (after its removeAll) and builds the module's screen from the
    // params. A module with no registered constructor logs one line and switches nothing;
    // returns whether the switch happened.
    bool changeScene(App& app, const ScreenParams* params, const std::string& module);
    bool changeScene(App& app, const std::string& module) { return changeScene(app, nullptr, module); }

    // The current screen, null before the first switch.
    ScreenObj* getCurrHandler() const { return current_.get(); }

private:
    std::shared_ptr<ScreenObj> current_;
};

} // namespace game
