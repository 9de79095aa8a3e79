#include "game/lib/FlagPickerDisplay.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/media/PixelImage.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/HintBar.h"
#include "game/lib/ombrel.h"
#include "game/shell/App.h"

namespace game {

namespace {
std::shared_ptr<const engine::PixelImage> whitePixel()
{
    static const std::shared_ptr<const engine::PixelImage> pixel = [] {
        auto white = std::make_shared<engine::PixelImage>(1, 1);
        std::fill(white->data().begin(), white->data().end(), 255);
        return white;
    }();
    return pixel;
}
} // namespace

FlagPickerDisplay::FlagPickerDisplay(App& app, FlagPicker& picker) : app_(app)
{
    list_mc_ = app_.runtime->stage().add<engine::Group>();
    items_mc_ = list_mc_->add<engine::Group>();
    for (const auto& item : picker.items()) addFlag(*item);
    listen(picker);
}

void FlagPickerDisplay::addFlag(const FlagItem& item)
{
    auto flag = items_mc_->add<engine::Group>();
    flag->x = item.x;
    flag->y = item.y;
    auto image = newImage(app_, *flag, item.image);
    image->xScale = image->yScale = item.scale / 2;
    // The image's box, else (the picture is not there yet) the flag's area.
    double boxW = item.w, boxH = item.h;
    if (image->numChildren() > 0) {
        boxW = image->child(0)->width() * image->xScale;
        boxH = image->child(0)->height() * image->yScale;
    }
    // A white picture stretched over the box rather than a filled shape: the software renderer
    // of screenshots blends untextured rectangles normally whatever their blend mode.
    auto highlight = flag->add<engine::Image>(whitePixel());
    highlight->xScale = boxW;
    highlight->yScale = boxH;
    highlight->blendMode = engine::BlendMode::add;
    highlight->alpha = 0;
    images_.push_back(std::move(image));
    highlights_.push_back(std::move(highlight));
}

void FlagPickerDisplay::listen(FlagPicker& picker)
{
    std::weak_ptr<FlagPicker> weakPicker = picker.weak_from_this();
    std::weak_ptr<engine::Group> weakGroup = list_mc_;
    touchListener_ = list_mc_->addTouchListener([weakPicker, weakGroup](const engine::TouchEvent& e) {
        auto picker = weakPicker.lock();
        auto group = weakGroup.lock();
        if (!picker || !group || group->removed()) return false;
        // Relative to the group's position in its parent, so the hit radius stays in screen
        // units however deep the screen puts the picker.
        engine::Point at{e.x, e.y};
        if (group->parent()) at = group->parent()->contentToLocal(e.x, e.y);
        picker->touch(engine::touchPhaseName(e.phase), at.x - group->x, at.y - group->y);
        return true;
    });
}

void FlagPickerDisplay::showHint(const std::string& text)
{
    if (app_.hints) app_.hints->addHint(text);
}

void FlagPickerDisplay::removeHint()
{
    if (app_.hints) app_.hints->removeHint();
}

void FlagPickerDisplay::fadeHighlight(std::size_t index, double alpha, int ms)
{
    if (index >= highlights_.size()) return;
    const auto& highlight = highlights_[index];
    engine::Transitions& transitions = app_.runtime->transitions();
    // A new fade replaces the one under way, so a quick hover and leave end at the last target.
    transitions.cancelAll(highlight.get());
    engine::TransitionOptions options;
    options.time = ms;
    transitions.to(highlight, {{"alpha", alpha}}, options);
}

void FlagPickerDisplay::remove()
{
    list_mc_->removeListener(touchListener_);
    touchListener_ = 0;
    list_mc_->removeSelf();
}

std::unique_ptr<FlagPickerView> newFlagPickerDisplay(App& app, FlagPicker& picker)
{
    if (!app.runtime) return nullptr;
    return std::make_unique<FlagPickerDisplay>(app, picker);
}

} // namespace game
