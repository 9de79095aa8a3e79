#pragma once

// The mission panel of the domain screen: it slides down from above the screen, spreads its
// brackets, grows its backing and shows the mission's picture with the reward line and the
// buttons "attack" (10 energy; the story first when it was never seen), "intro" (the story
// again, once seen) and "close".
//
// Sizes are screen units; the mission picture is the battle world (2048 x 1024) at scale q.

#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Sprite.h"
#include "game/shell/gui/TextButton.h"

#include <memory>
#include <string>

namespace game {

struct App;
class MissionPoint;
class ScreenDomain;

class MissionPanel : public engine::Group
{
public:
    MissionPanel(App& app, std::weak_ptr<ScreenDomain> screen) : app_(app), screen_(std::move(screen)) {}

    double w = 0, h = 0, q = 1;
    // True from open until close: the points are disabled meanwhile.
    bool onScreen = false;
    std::string map_name;
    std::shared_ptr<engine::Group> bgmc, lootmc;
    std::shared_ptr<engine::Rect> backing;
    std::shared_ptr<engine::Sprite> bracketRight, bracketLeft;
    std::shared_ptr<TextButton> btn1, btn2, btn3; // attack, close, intro
    // The brackets stand apart (the panel is open).
    bool spread = false;
    // The buttons take clicks only once they were sent to their places; intro only when its
    // story was seen.
    bool buttonsShown = false, introShown = false;

    void open(const MissionPoint& point);
    void close();

private:
    void stopMoving();
    void showPoints(bool shown);
    void arrive(const std::string& map);
    void grown(const std::string& map);
    void showMissionPicture(const std::string& map);
    void hideMissionPicture();

    App& app_;
    std::weak_ptr<ScreenDomain> screen_;
};

std::shared_ptr<MissionPanel> addMissionPanel(App& app, ScreenDomain& screen);

// "attack" on a mission: 10 energy, then its story (when never seen) and battle, or the battle
// at once. Without the energy nothing opens; during a switch nothing is paid.
void attackMission(App& app, const ScreenDomain& screen, const std::string& map_name);

} // namespace game
