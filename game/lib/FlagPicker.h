#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Group;
} // namespace engine

namespace game {

class Language;

// One flag of the picker; positions are relative to the picker's group.
struct FlagItem
{
    std::string id;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double scale = 1;  // the flag image is drawn at scale / 2
    std::string image; // "gfx/langs/lang_<id>.png"
    bool _selected = false;
};

// What the picker asks of the screen: the hint bar and the flags' highlights. The drawing side
// implements it; tests record the calls.
class FlagPickerView
{
public:
    virtual ~FlagPickerView() = default;
    virtual void showHint(const std::string& text) = 0; // no owner tag
    virtual void removeHint() = 0;                      // whatever its owner
    // Moves the highlight of flag `index` to the alpha over `ms` milliseconds.
    virtual void fadeHighlight(std::size_t index, double alpha, int ms) = 0;
    // Stops listening to touches and removes the picker's group.
    virtual void remove() = 0;
    // The picker's group, for the screen to place; none without a display.
    virtual std::shared_ptr<engine::Group> group() const { return nullptr; }
};

// The flag picker's logic: which flags stand where, which one a touch selects, and what a
// release does. Built by `Language::showList`.
class FlagPicker : public std::enable_shared_from_this<FlagPicker>
{
public:
    FlagPicker(Language& language, std::vector<std::shared_ptr<FlagItem>> items);

    const std::vector<std::shared_ptr<FlagItem>>& items() const { return items_; }
    void setView(std::unique_ptr<FlagPickerView> view) { view_ = std::move(view); }
    FlagPickerView* view() const { return view_.get(); }
    // The picker's group (`list_mc` of the screen), when it is drawn.
    std::shared_ptr<engine::Group> group() const { return view_ ? view_->group() : nullptr; }

    // A touch at (x, y) relative to the picker's group, in the phase "began", "moved", "ended"
    // or "cancelled".
    void touch(std::string_view phase, double x, double y);

    // Closes the picker through the language object.
    void closeList();
    bool isRemoved() const { return removed_; }

private:
    friend class Language;
    void removeSelf();
    bool isUnder(const FlagItem& item, double x, double y) const;
    void hover(double x, double y);
    void release();

    Language* language_;
    std::vector<std::shared_ptr<FlagItem>> items_;
    std::unique_ptr<FlagPickerView> view_;
    bool removed_ = false;
};

} // namespace game
