#include "game/shell/startup/BuildOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

void deriveBuildFlags(BuildOptions& o, bool simulator)
{
    const std::string& b = o.optionsBuild;
    o.options_console = b == "ouya" || b == "gamestick" || b == "xiaomi";
    // The "editor" build is a desktop build that starts in the map editor.
    o.options_desctop = b == "mac" || b == "win32" || b == "html5" || b == "editor";
    o.options_mobile = !o.options_console && !o.options_desctop;
    o.options_save_border_h = o.options_console ? 20 : 0;
    o.options_cheats = simulator;
    if (b == "editor") o.options_editor = true;
}

double scaleFromLadder(double w, double h, double current)
{
    const double m = std::min(w, h);
    double scale = current;
    // Each later rule that matches overrides the earlier ones.
    if (m >= 450) scale = 1.5;
    if (m >= 480) scale = 1.6;
    if (m >= 600) scale = 2;
    if (m >= 800) scale = 2.5;
    if (m >= 1000) scale = 3;
    if (m >= 1100) scale = 3.5;
    if (m >= 1500) scale = 4;
    if (m >= 1600) scale = std::floor(w / 500 * 2) / 2;
    char size[64];
    std::snprintf(size, sizeof size, "%.14gx%.14g", w, h);
    if (std::string(size) == "1280x1024") scale = 2.5;
    if (std::string(size) == "2048x1536") scale = 4;
    return scale;
}

} // namespace game
