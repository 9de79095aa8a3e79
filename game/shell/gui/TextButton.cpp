/*
 * Builds a box with two side lines and a label, then wires it either to a button list, with hover,
 * click sound and refresh, or to a plain tap listener. addBtn fixes the size and hands on to
 * addBtnEx, which does the assembly. The finished button keeps both texts and the state operation,
 * so refresh can choose the text again once the action has run.
 */
#include "game/shell/gui/TextButton.h"

#include "game/lib/SFX.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"

namespace game {

namespace {

void setGrey(engine::DisplayObject& object, float grey)
{
    object.setStrokeColor(grey, grey, grey);
}

std::shared_ptr<engine::Line> addSideLine(engine::Group& group, double x, double height, double sg)
{
    auto line = group.add<engine::Line>(engine::Point{x, -height / 2}, engine::Point{x, height / 2});
    line->strokeWidth = 2 * sg;
    setGrey(*line, 0.3f);
    return line;
}

// The number is anchored by its own top-right corner at the box's corner, so further digits grow
// to the left, into the box. The count is written once here; refresh leaves it as it is.
std::shared_ptr<engine::Group> addBadge(App& app, engine::Group& button, double width, double height,
                                        int count)
{
    const double sg = app.scaleGraphics;
    auto badge = button.add<engine::Group>();
    badge->x = width / 2;
    badge->y = -height / 2;
    placeImage(app, *badge, "image/ico/notification2.png", 0, 0, sg / 2, 1, 0)->alpha = 0.4;
    auto number = badge->add<engine::Text>(std::to_string(count), app.fontMain, 7 * sg);
    number->anchorX = 1;
    number->anchorY = 0;
    return badge;
}

} // namespace

TextButton::TextButton(std::string textId, std::string altText, std::function<bool()> state, double width,
                       double height, double scaleGraphics)
    : textId_(std::move(textId)), altText_(std::move(altText)), state_(std::move(state)), width_(width),
      height_(height), sg_(scaleGraphics)
{
}

// The state is asked anew on each call and not stored, so the label follows a setting that was
// changed elsewhere as soon as this runs.
void TextButton::refresh()
{
    if (!state_) return;
    label->setText(state_() ? textId_ : altText_);
    fitTextFildByWH(*label, width_ - 10 * sg_, height_, height_ - 2);
}

// With a state operation, refresh replaces the given text at once by the state's own, so only a
// one-state button keeps it.
void TextButton::setText(const std::string& text)
{
    label->setText(text);
    refresh();
}

std::shared_ptr<TextButton> addBtnEx(App& app, engine::Group& parent, double width, double height, double x,
                                     double y, const std::string& textId, std::function<void()> action,
                                     ButtonList* buttons, int count, const std::string& altText,
                                     std::function<bool()> state)
{
    const double sg = app.scaleGraphics;
    auto btn = std::make_shared<TextButton>(textId, altText, std::move(state), width, height, sg);
    parent.insert(btn);
    btn->x = x;
    btn->y = y;

    btn->rect = btn->add<engine::Rect>(width, height);
    btn->rect->setFillColor(0.3f, 0.3f, 0.3f);
    btn->leftLine = addSideLine(*btn, -(width / 2 + 3 * sg), height, sg);
    btn->rightLine = addSideLine(*btn, width / 2 + 3 * sg, height, sg);
    btn->label = btn->add<engine::Text>(get_txt(app.language, textId), app.fontMain, 20 * sg);
    btn->label->setFillColor(0.9f, 0.9f, 0.9f);
    // A long label would run out of the box: it shrinks to fit like a two-state label does.
    fitTextFildByWH(*btn->label, width - 10 * sg, height);
    // A two-state button swaps the looked-up text for its current state's text here, before it is
    // first seen.
    btn->refresh();
    if (count > 0) {
        btn->badge = addBadge(app, *btn, width, height, count);
        // The badge covers the box's right end: the label fits in what is left of it.
        const double badgeW = 20 * sg;
        fitTextFildByWH(*btn->label, width - 10 * sg - badgeW, height);
        // For a 100 unit box the label gets 100 - 10 - 20 = 70 units and moves 10 to the left: it
        // spans -45 to 25, clear of the badge's 20 units.
        btn->label->x = -badgeW / 2;
    }

    // The handlers are stored in the record that the button itself holds; a shared pointer in them
    // would keep the button alive for good.
    std::weak_ptr<TextButton> weak = btn;
    if (!buttons) {
        btn->addTapListener([action = std::move(action)](const engine::TapEvent&) {
            if (action) action();
            return true;
        });
        return btn;
    }
    btn->button = addButton(*buttons, btn);
    btn->button->w = width;
    btn->button->h = height;
    const auto sides = [weak](float grey) {
        if (auto b = weak.lock()) {
            setGrey(*b->leftLine, grey);
            setGrey(*b->rightLine, grey);
        }
    };
    btn->button->onOver = [sides] { sides(0.9f); };
    btn->button->onOut = [sides] { sides(0.3f); };
    btn->button->act = [&app, weak, action = std::move(action)] {
        sound_play(app, "click");
        if (action) action();
        // The action may have removed the button or its whole screen, so it is looked up again
        // before its label is touched.
        if (auto b = weak.lock(); b && !b->removed()) b->refresh();
    };
    return btn;
}

std::shared_ptr<TextButton> addBtn(App& app, engine::Group& parent, double x, double y,
                                   const std::string& textId, std::function<void()> action,
                                   ButtonList* buttons, int count, const std::string& altText,
                                   std::function<bool()> state)
{
    const double sg = app.scaleGraphics;
    return addBtnEx(app, parent, 100 * sg, 20 * sg, x, y, textId, std::move(action), buttons, count, altText,
                    std::move(state));
}

} // namespace game
