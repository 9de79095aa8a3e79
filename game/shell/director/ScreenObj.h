#pragma once

#include "engine/display/Group.h"
#include "game/shell/gui/GuiButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

// The record a navigation function hands to a screen's constructor; a screen reads only its
// own fields.
struct ScreenParams
{
    std::optional<bool> options;
    std::optional<std::string> domain;
    std::optional<std::string> map_name;
    std::optional<int> player_gid;
    std::optional<bool> multiplayer;
    std::optional<std::string> commander;
    std::optional<std::string> story_id;
    std::optional<std::string> image_name, image_ext, utype, sid;
    // Called by the story screen when it ends.
    std::function<void()> act;
};

// The display group a screen module builds. The switcher runs `removeAll` once, sets `dead` and
// removes the group; late callbacks test `dead` (or `removed()`) and do nothing.
class ScreenObj : public engine::Group
{
public:
    std::string name;
    bool dead = false;
    std::function<void()> removeAll;
    std::function<void()> actRight;
    // The screen's clickable things, handed to the pointer navigation (inject).
    ButtonList buttons;
    // Shown in the caption when present.
    std::optional<bool> ai;
    std::optional<double> ai_skills_level;
    std::optional<std::string> id;
};

} // namespace game
