#include "game/lib/FlagPicker.h"

#include "game/lib/ombrelLang.h"

namespace game {

namespace {
constexpr double kSelectedAlpha = 0.3;
constexpr int kSelectMs = 180;
constexpr int kUnselectMs = 280;
} // namespace

FlagPicker::FlagPicker(Language& language, std::vector<std::shared_ptr<FlagItem>> items)
    : language_(&language), items_(std::move(items))
{
}

bool FlagPicker::isUnder(const FlagItem& item, double x, double y) const
{
    const double ddx = item.x - x;
    const double ddy = item.y - y;
    return ddx * ddx + ddy * ddy < Language::_item_rr;
}

void FlagPicker::touch(std::string_view phase, double x, double y)
{
    if (removed_ || !language_) return;
    // The language's callback may close this picker; keep it alive until the touch is handled.
    const std::shared_ptr<FlagPicker> self = shared_from_this();
    if (phase == "began" || phase == "moved")
        hover(x, y);
    else
        release();
}

void FlagPicker::hover(double x, double y)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        FlagItem& item = *items_[i];
        if (isUnder(item, x, y)) {
            const auto name = Language::lang_names.find(item.id);
            if (view_) view_->showHint(name != Language::lang_names.end() ? name->second : item.id);
            if (!item._selected) {
                item._selected = true;
                if (view_) view_->fadeHighlight(i, kSelectedAlpha, kSelectMs);
            }
        } else if (item._selected) {
            if (view_) view_->removeHint();
            item._selected = false;
            if (view_) view_->fadeHighlight(i, 0, kUnselectMs);
        }
    }
}

// Every selected flag is set in list order, so with two selected the later one stays; the
// callback runs once per flag.
void FlagPicker::release()
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        FlagItem& item = *items_[i];
        if (!item._selected) continue;
        if (language_) language_->setLanguage(item.id);
        item._selected = false;
        if (view_ && !removed_) view_->fadeHighlight(i, 0, kUnselectMs);
        if (language_ && language_->act) {
            // Copy: the callback may replace `act` (the menu rebuilds itself and its picker).
            const std::function<void()> act = language_->act;
            act();
        }
    }
}

void FlagPicker::closeList()
{
    if (language_ && language_->list_mc.get() == this)
        language_->closeList();
    else
        removeSelf();
}

void FlagPicker::removeSelf()
{
    if (removed_) return;
    removed_ = true;
    if (view_) view_->remove();
}

} // namespace game
