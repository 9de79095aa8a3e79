#pragma once

// A small round option button of the battle HUD: an outlined circle with an icon. With a profile
// option it toggles that option and its icon follows it; without one it runs its action.
//
//   auto lock = addOption(battle, x, y, "lock", "unlock", &LoginObj::option_lock, nullptr);
//   lock->act();       // flips option_lock, the icon shows "lock" or "unlock"

#include "engine/display/Group.h"
#include "game/shell/profile/LoginObj.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class screenGame;

class OptionButton : public engine::Group
{
public:
    using Option = bool LoginObj::*;

    OptionButton(screenGame& battle, std::string icon, std::string iconOff, Option option,
                 std::function<void()> action)
        : icon(std::move(icon)), iconOff(std::move(iconOff)), option(option), action(std::move(action)),
          battle_(&battle)
    {
    }

    std::string icon, iconOff;
    Option option = nullptr;
    std::function<void()> action;
    std::shared_ptr<engine::Group> iconView;

    // The icon of the option's state (only for buttons with an option).
    void refresh();
    // Flips the option and refreshes, or runs the action; the zoom option then applies the zoom.
    void act();
    // The icon file shown now.
    std::string iconPath() const;

private:
    screenGame* battle_;
};

std::shared_ptr<OptionButton> addOption(screenGame& battle, double x, double y, const std::string& icon,
                                        const std::string& iconOff, OptionButton::Option option,
                                        std::function<void()> action);

} // namespace game
