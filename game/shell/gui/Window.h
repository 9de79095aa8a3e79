#pragma once

// Modal windows: the screen dimmed below a black panel with header and footer bars, and texts
// that act as buttons (the close text).
//
//   auto [wnd, header, footer] = addWnd(app, *screen, 300 * sg, 160 * sg, screen->buttons,
//                                       [] { ... on close ... });
//   wnd->add<engine::Text>(get_txt(app.language, "options"), app.fontMain, 18 * sg)->y = header->y;
//   ... contents around the window's origin, the screen centre ...

#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "game/shell/gui/GuiButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

struct App;

class ModalWindow : public engine::Group
{
public:
    // "shop_gold" / "shop_diamonds" for the shops; absent for other windows.
    std::optional<std::string> mtype;
    std::function<void()> onClose;

    // Removes the window, then runs onClose; a second call does nothing.
    void closeMe();
};

struct WindowParts
{
    std::shared_ptr<ModalWindow> window;
    std::shared_ptr<engine::Rect> header, footer;
};

// The shared look, without the close text: the window at the screen centre in `parent`, a
// full-screen black rectangle at 0.5, the width x height panel at 0.6, and the bars (width x 20
// units, 0.7) centred height / 2 + 12 units above and below the centre.
WindowParts addWindowFrame(App& app, engine::Group& parent, double width, double height);

// A text of the window acting as a button: hit size its width by 16 units, `overColour` while
// hovered and white otherwise.
std::shared_ptr<engine::Text> addWindowText(App& app, engine::Group& window, ButtonList& buttons,
                                            const std::string& text, double x, double y,
                                            engine::Color overColour, std::function<void()> act);

// addWindowFrame with the close text on the footer, which runs closeMe.
WindowParts addWnd(App& app, engine::Group& parent, double width, double height, ButtonList& buttons,
                   std::function<void()> onClose = {});

// The one open shop or energy window (the main group's `wmdmc`): recording a window makes it
// the open one until it closes (its own close action still runs); changeScene closes it before
// switching. While it is open it is modal: of the screen below only the buttons marked overModal
// act.
void recordModalWindow(App& app, const std::shared_ptr<ModalWindow>& window);
std::shared_ptr<ModalWindow> openModalWindow(App& app);
void closeModalWindow(App& app);

} // namespace game
