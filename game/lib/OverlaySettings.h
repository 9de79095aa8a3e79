#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// The application values the screen overlays read whenever they build something. The fields
// refer to the application's own values (scale, font after a language switch ...), so the
// overlays always see the current ones; they must outlive the overlays.
struct OverlaySettings
{
    const double& scaleGraphics;
    const double& options_txt_offset;
    const std::string& fontMain; // empty: the system font
    const bool& options_console;
    // The current language's text of a key; unset, the key itself shows.
    std::function<std::string(std::string_view)> get_txt;

    std::string text(std::string_view key) const { return get_txt ? get_txt(key) : std::string(key); }
};

} // namespace game
