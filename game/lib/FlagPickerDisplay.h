#pragma once

// The drawing of the language flag picker. The picker's group is made on the stage (the screen
// moves it into its own group); inside it, the group of flags holds one group per language at
// the flag's position: the flag image scaled by scale / 2 and above it an additive white
// highlight of the image's size at alpha 0. A touch listener on the picker's group passes every
// touch to `FlagPicker::touch` with the point relative to the group's position.
//
//   app.language.newPickerDisplay = [&app](FlagPicker& p) { return newFlagPickerDisplay(app, p); };
//   auto picker = app.language.showList(x0, y0, dx, 0, sg, rebuild);
//   menuGroup->insert(picker->group());

#include "engine/runtime/ListenerList.h"
#include "game/lib/FlagPicker.h"

#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
class Image;
} // namespace engine

namespace game {

struct App;

class FlagPickerDisplay : public FlagPickerView
{
public:
    FlagPickerDisplay(App& app, FlagPicker& picker);

    void showHint(const std::string& text) override;
    void removeHint() override;
    void fadeHighlight(std::size_t index, double alpha, int ms) override;
    void remove() override;
    std::shared_ptr<engine::Group> group() const override { return list_mc_; }

    const std::shared_ptr<engine::Group>& items() const { return items_mc_; }
    // The flag image's holder and the highlight of flag `index`.
    const std::shared_ptr<engine::Group>& image(std::size_t index) const { return images_.at(index); }
    const std::shared_ptr<engine::Image>& highlight(std::size_t index) const { return highlights_.at(index); }

private:
    void addFlag(const FlagItem& item);
    void listen(FlagPicker& picker);

    App& app_;
    std::shared_ptr<engine::Group> list_mc_;
    std::shared_ptr<engine::Group> items_mc_;
    std::vector<std::shared_ptr<engine::Group>> images_;
    std::vector<std::shared_ptr<engine::Image>> highlights_;
    engine::ListenerId touchListener_{};
};

// The display of a picker on the App's runtime, or none when the App has no runtime.
std::unique_ptr<FlagPickerView> newFlagPickerDisplay(App& app, FlagPicker& picker);

} // namespace game
