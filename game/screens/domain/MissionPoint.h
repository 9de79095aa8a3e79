#pragma once

// A mission point of the domain screen: turning rings, the point picture, the mission's
// thumbnail, title and stars. An open point is a button that opens the mission panel; a locked
// one ("???", grey) is not.

#include "engine/display/Group.h"
#include "game/lib/OutlinedText.h"
#include "game/shell/gui/GuiButton.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

struct App;
class ScreenDomain;

class MissionPoint : public engine::Group
{
public:
    int map_id = 0;
    std::string map_name;
    // The map document (the documents copy first); none when the map has none.
    std::optional<nlohmann::json> map_obj;
    int index = 1;
    double stars = 0;
    bool locked = false;
    std::shared_ptr<engine::Group> pointPicture;
    std::shared_ptr<OutlinedText> title;
    // Null for a locked point.
    std::shared_ptr<gui_button> button;
};

// Locked while the previous mission has no star and this one none either; never with cheats.
bool isPointLocked(const App& app, bool previousHasStar, double stars);

// The point of map N in the screen's picture group.
std::shared_ptr<MissionPoint> addMissionPoint(App& app, ScreenDomain& screen, double x, double y, int n,
                                              bool previousHasStar, int index);

} // namespace game
