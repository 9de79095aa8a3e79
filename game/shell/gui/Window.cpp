/*
 * Builds the dimmed window with its bars and clickable texts, and keeps track of the one modal
 * window that is open. addWnd lays the close text over addWindowFrame's bare look, and that text
 * leads to closeMe. recordModalWindow wraps the window's close action, so it has to run after that
 * action has been set.
 */
#include "game/shell/gui/Window.h"

#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"

namespace game {

namespace {

std::shared_ptr<engine::Rect> addBlack(engine::Group& window, double w, double h, double y, double alpha)
{
    auto rect = window.add<engine::Rect>(w, h);
    rect->y = y;
    rect->setFillColor(0, 0, 0);
    rect->alpha = alpha;
    return rect;
}

} // namespace

// The window counts as removed before onClose runs, so a close from inside the action returns at
// once. onClose is read after removeSelf, so the caller must hold a reference during the call, as
// both callers here do.
void ModalWindow::closeMe()
{
    if (removed()) return;
    removeSelf();
    if (auto onClosed = onClose) onClosed();
}

WindowParts addWindowFrame(App& app, engine::Group& parent, double width, double height)
{
    const double sg = app.scaleGraphics;
    auto window = std::make_shared<ModalWindow>();
    parent.insert(window);
    window->x = app.W / 2;
    window->y = app.H / 2;
    addBlack(*window, app.W, app.H, 0, 0.5);
    addBlack(*window, width, height, 0, 0.6);
    // With a height of 160 units the bars are centred at 92 and reach from 82 to 102, which leaves
    // a gap of 2 units to the panel's edge at 80.
    const double barY = height / 2 + 12 * sg;
    auto header = addBlack(*window, width, 20 * sg, -barY, 0.7);
    auto footer = addBlack(*window, width, 20 * sg, barY, 0.7);
    return {window, header, footer};
}

std::shared_ptr<engine::Text> addWindowText(App& app, engine::Group& window, ButtonList& buttons,
                                            const std::string& text, double x, double y,
                                            engine::Color overColour, std::function<void()> act)
{
    auto label = window.add<engine::Text>(text, app.fontMain, 18 * app.scaleGraphics);
    label->x = x;
    label->y = y;
    auto button = addButton(buttons, label);
    // The hit width is measured once; a text changed later keeps the old one.
    button->w = label->width();
    button->h = 16 * app.scaleGraphics;
    std::weak_ptr<engine::Text> weak = label;
    button->onOver = [weak, overColour] {
        if (auto l = weak.lock()) l->fillColor = overColour;
    };
    button->onOut = [weak] {
        if (auto l = weak.lock()) l->setFillColor(1, 1, 1);
    };
    button->act = std::move(act);
    return label;
}

WindowParts addWnd(App& app, engine::Group& parent, double width, double height, ButtonList& buttons,
                   std::function<void()> onClose)
{
    WindowParts parts = addWindowFrame(app, parent, width, height);
    parts.window->onClose = std::move(onClose);
    std::weak_ptr<ModalWindow> weak = parts.window;
    addWindowText(app, *parts.window, buttons, get_txt(app.language, "close"), 0, parts.footer->y,
                  {1, 0, 0, 1}, [weak] {
                      if (auto w = weak.lock()) w->closeMe();
                  });
    return parts;
}

void recordModalWindow(App& app, const std::shared_ptr<ModalWindow>& window)
{
    app.gui.wmdmc = window;
    std::weak_ptr<ModalWindow> weak = window;
    window->onClose = [&app, weak, own = std::move(window->onClose)] {
        // Clears the record only if it still names this window, so closing an older window does
        // not forget a newer one.
        if (app.gui.wmdmc.lock() == weak.lock()) app.gui.wmdmc.reset();
        if (own) own();
    };
    // The pointer navigation picks only the window's buttons and the top bar's counters (Inject.h);
    // taps stop here too, before they reach anything of the screen below.
    window->addTapListener([](const engine::TapEvent&) { return true; });
}

// A window that was removed without closeMe may still be recorded; it counts as closed here.
std::shared_ptr<ModalWindow> openModalWindow(App& app)
{
    auto window = app.gui.wmdmc.lock();
    return window && !window->removed() ? window : nullptr;
}

void closeModalWindow(App& app)
{
    if (auto window = openModalWindow(app)) window->closeMe();
}

} // namespace game
