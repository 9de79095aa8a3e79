#pragma once

#include "game/lib/OverlaySettings.h"

// The application values an overlay test hands to the overlays; change them to see the
// overlays follow.
struct OverlayValues
{
    double scaleGraphics = 2;
    double txtOffset = 0;
    std::string fontMain;
    bool console = false;
    std::function<std::string(std::string_view)> get_txt;

    game::OverlaySettings settings() const { return {scaleGraphics, txtOffset, fontMain, console, get_txt}; }
};
