#pragma once

#include "engine/Random.h"
#include "game/shell/profile/LoginObj.h"
#include "game/shell/rules/Rules.h"

#include <filesystem>
#include <functional>

namespace game {

// Whole seconds of the wall clock (the energy regeneration's time base).
double wallClockSeconds();

// The application context: everything the game keeps as globals lives here, so a test can
// build a fresh one. Each subsystem adds its own member next to the others.
struct App
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    engine::Random random;
    double scaleGraphics = 2;
    double gameScale = 1; // zoom of the battle world
    Rules rules;
    LoginObj login_obj;
    SettingsObj settings_obj;
    ResourceHooks resourceHooks;
    // Clock time in whole seconds; tests replace it.
    std::function<double()> clockSeconds = wallClockSeconds;
};

} // namespace game
