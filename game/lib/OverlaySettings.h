#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// What the screen overlays read from the application at the moment they build something. The
// application owns one and updates it (scale, font after a language switch); the overlays keep a
// reference to it.
struct OverlaySettings
{
    double scaleGraphics = 2;
    double options_txt_offset = 0;
    std::string fontMain; // empty: the system font
    bool options_console = false;
    // The current language's text of a key; unset, the key itself shows.
    std::function<std::string(std::string_view)> get_txt;

    std::string text(std::string_view key) const { return get_txt ? get_txt(key) : std::string(key); }
};

} // namespace game
