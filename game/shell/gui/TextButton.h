#pragma once

// The framed text button: a grey box between two side lines with a centred label, an optional
// count badge, and with a button list the click sound, the action and a refresh.
//
//   auto music = addBtn(app, *screen, x, y, "Music: on", [&app] { app.sfx->switchMusic(); },
//                       &screen->buttons, 0, "Music: off", [&app] { return app.sfx->getMusicBol(); });
//   auto hq = addBtn(app, *screen, x, y2, "headquarters", [&app] { show_hq(app); }, &screen->buttons, 3);
//
// Sizes and positions are screen units already multiplied by scaleGraphics. With a state
// operation the button has two states: it shows the text id while the operation returns true
// and the alternative text otherwise (both as they stand), fitted to the box.

#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "game/shell/gui/GuiButton.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

struct App;

class TextButton : public engine::Group
{
public:
    std::shared_ptr<engine::Rect> rect;
    std::shared_ptr<engine::Line> leftLine, rightLine;
    std::shared_ptr<engine::Text> label;
    // The count badge in the box's top-right corner; null for a count of 0 or none.
    std::shared_ptr<engine::Group> badge;
    // Its record in the button list (onOver, onOut, act); null for a button made without a list.
    std::shared_ptr<gui_button> button;

    // Two-state buttons show their state's text again; one-state buttons change nothing.
    void refresh();
    // The label shows the text, then refresh runs.
    void setText(const std::string& text);

    TextButton(std::string textId, std::string altText, std::function<bool()> state, double width,
               double height, double scaleGraphics);

private:
    std::string textId_, altText_;
    std::function<bool()> state_;
    double width_, height_, sg_;
};

std::shared_ptr<TextButton> addBtnEx(App& app, engine::Group& parent, double width, double height, double x,
                                     double y, const std::string& textId, std::function<void()> action,
                                     ButtonList* buttons = nullptr, int count = 0,
                                     const std::string& altText = {}, std::function<bool()> state = {});

// addBtnEx at the standard size of 100 x 20 (times scaleGraphics).
std::shared_ptr<TextButton> addBtn(App& app, engine::Group& parent, double x, double y,
                                   const std::string& textId, std::function<void()> action,
                                   ButtonList* buttons = nullptr, int count = 0,
                                   const std::string& altText = {}, std::function<bool()> state = {});

} // namespace game
