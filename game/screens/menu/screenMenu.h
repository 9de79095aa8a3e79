#pragma once

// The main menu ("src.screenMenu"): one list of text buttons at a time, the main list or the
// options list, with the language flags below, the community link icon and, with the cheats
// option, the developer panel on the right.
//
//   show_menu(app);          // the main list
//   show_menu(app, true);    // the options list first
//
// Sizes are units times scaleGraphics (sg): the list stands at x = 80 sg, its entries 22 sg
// apart, the last one 20 sg above the bottom plus a pitch.

#include "game/shell/director/ScreenObj.h"
#include "game/shell/gui/TextButton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;
class FlagPicker;

// One list button: label (looked up), action and count badge; a two-state entry shows the label
// while `state` returns true and `altLabel` otherwise (both as they stand).
struct MenuEntry
{
    std::string label;
    std::function<void()> action;
    int badge = 0;
    std::string altLabel;
    std::function<bool()> state;
};

class ScreenMenu : public ScreenObj
{
public:
    explicit ScreenMenu(App& app) : app_(app) {}

    // True while the options list is shown.
    bool options = false;
    std::shared_ptr<engine::Group> back, front, list;
    // The list's buttons in entry order, rebuilt with the list.
    std::vector<std::shared_ptr<TextButton>> listButtons;
    // The developer panel's two switches (cheats only).
    std::shared_ptr<TextButton> debug_btn, cheats_btn;
    std::shared_ptr<FlagPicker> flags;
    // The community link icon, when a link is set.
    std::shared_ptr<engine::Group> linkIcon;

    void addItemList(MenuEntry entry);
    // Empties the list group and builds a button per entry record.
    void refreshList();
    void showOptions();
    void closeOptions();
    // The y of the first entry of the list as it stands.
    double listTop() const;

private:
    App& app_;
    std::vector<MenuEntry> entries_;
};

std::shared_ptr<ScreenObj> newScreenMenu(App& app, const ScreenParams* params);

} // namespace game
