/*
 * Shows one reusable line of text over a dark strip at the screen's bottom. The first hint builds
 * both objects, later ones only change the text, and hiding keeps them for reuse. The group's y
 * and the screen height noted at build time decide whether the next hint must rebuild.
 */
#include "game/lib/HintBar.h"

#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"

namespace game {

HintBar::HintBar(engine::Runtime& runtime, std::shared_ptr<engine::Group> mainGroup,
                 const OverlaySettings& settings)
    : runtime_(runtime), mainGroup_(std::move(mainGroup)), settings_(settings)
{
    if (!mainGroup_) mainGroup_ = runtime_.stage().add<engine::Group>();
    hintGroup = mainGroup_->add<engine::Group>();
}

void HintBar::addHint(const std::optional<std::string>& text, std::optional<std::string> owner)
{
    if (!text) return;
    if (iy != hintGroup->y || displayH != runtime_.height()) reset();
    if (tfHint) {
        tfHint->setText(*text);
        tfHint->isVisible = true;
        dark_mc->isVisible = true;
    } else {
        build(*text);
    }
    utype = std::move(owner);
    hintGroup->DisplayObject::toFront();
}

void HintBar::build(const std::string& text)
{
    const double sg = settings_.scaleGraphics;
    const double groupY = hintGroup->y;
    // A raised group gets a taller strip. With sg 1 and group y -10 it is 30 high and its centre
    // sits 5 lower, so on screen the bottom edge stays put and the top rises by 10.
    dark_mc = hintGroup->add<engine::Rect>(runtime_.width(), 20 * sg - groupY);
    dark_mc->setFillColor(0, 0, 0);
    dark_mc->alpha = 0.65;
    tfHint = hintGroup->add<engine::Text>(text, settings_.fontMain, 16 * sg);
    tfHint->x = runtime_.width() / 2;
    tfHint->y = runtime_.height() - bottomGap_ - tfHint->height() / 2 + settings_.options_txt_offset;
    dark_mc->x = tfHint->x;
    dark_mc->y = tfHint->y + 2 - groupY / 2;
    iy = groupY;
    displayH = runtime_.height();
}

void HintBar::removeHint(const std::optional<std::string>& owner)
{
    // A tagged call also leaves an untagged hint standing.
    if (owner && owner != utype) return;
    if (tfHint) tfHint->isVisible = false;
    if (dark_mc) dark_mc->isVisible = false;
}

void HintBar::setBottomGap(double gap)
{
    if (gap == bottomGap_) return;
    bottomGap_ = gap;
    reset();
}

void HintBar::reset()
{
    if (tfHint) tfHint->removeSelf();
    if (dark_mc) dark_mc->removeSelf();
    tfHint.reset();
    dark_mc.reset();
}

bool HintBar::shown() const
{
    return tfHint && tfHint->isVisible;
}

} // namespace game
