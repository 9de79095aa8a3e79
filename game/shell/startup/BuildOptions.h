#pragma once

#include "engine/net/realtime/Application.h"

#include <string>

namespace game {

// The build options and the flags derived from them. Set once at start-up; the main menu flips
// some of them at run time.
struct BuildOptions
{
    bool options_debug = false;
    bool options_editor = false;
    bool options_cheats = false; // on only in the simulator
    bool options_adult = false;
    bool options_sfx = true;
    std::string optionsBuild = "android";
    std::string optionsPublisher = "ombrelgames";
    std::string optionsVersion{engine::kApplicationVersion};

    // Derived from optionsBuild by deriveBuildFlags.
    bool options_console = false;
    bool options_desctop = false;
    bool options_mobile = true;
    // Safe margin at the top and bottom, in units of scaleGraphics.
    double options_save_border_h = 0;
};

// Fills the console, desktop and mobile flags and the safe margin from optionsBuild, and the
// cheats option from the run environment.
void deriveBuildFlags(BuildOptions& options, bool simulator);

// The graphics scale the mobile ladder picks for a screen of w by h; `current` is kept when no
// rule matches. Console and desktop builds never call it.
double scaleFromLadder(double w, double h, double current);

} // namespace game
