#pragma once

// What the help pages' demonstrations share: the generation a demonstration was started in and
// transitions whose ends act only while that generation is still shown.

#include "engine/display/DisplayObject.h"
#include "engine/runtime/Easing.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct App;
class HelpWindow;
class TvPanel;

struct HelpSteps
{
    App& app;
    std::weak_ptr<HelpWindow> window;
    std::weak_ptr<TvPanel> panel;
    int generation = 0;

    // The window is open, its panel alive and no page change happened since the start.
    bool current() const;
    // Moves the object's properties; `then` runs at the end only while current.
    void to(const std::shared_ptr<engine::DisplayObject>& object,
            const std::vector<std::pair<std::string, double>>& targets, double time, double delay,
            engine::Easing easing, std::function<void()> then = {}) const;
    // `then` after `delay` ms, only while current.
    void after(double delay, std::function<void()> then) const;
};

// The page's demonstration on the steps' panel.
void startHelpPage(const HelpSteps& steps, int page);

} // namespace game
