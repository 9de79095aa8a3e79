#pragma once

// The battle's help window: a modal window over the battle with five pages listed on its left,
// each with a hint and a scripted demonstration on a demonstration panel (the pointer drags
// from hive to hive and a unit walks or flies there; two units merge and the hive is upgraded
// by a double click; still scenes of a heavy and a tesla hive).
//
//   installHelpHooks(battle);          // the HUD's help button calls battle.hooks.showHelp(1)
//   showHelp(battle, 3);
//
// While it is open the battle's `pause` flag is on (nothing else of the pause is touched) and
// the battle's own buttons are out of reach; closing it puts the flag back as it was found.
// Sizes are screen units times scaleGraphics; positions inside the panel are panel units.

#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Text.h"
#include "game/shell/gui/GuiButton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class screenGame;
class TvPanel;
class DemoHive;
class DemoUnit;

// The window's contents (a group inside the kit's modal window, at its centre).
class HelpWindow : public engine::Group
{
public:
    int page = 1;
    // Raised by every page change; a demonstration step started under an older number, or whose
    // panel is dead, does nothing.
    int page_i = 0;
    std::shared_ptr<TvPanel> panel;
    std::shared_ptr<engine::Line> marker;
    std::shared_ptr<engine::Text> hint;
    // The window's own buttons (page names, close); the window runs its own pointer navigation.
    ButtonList buttons;
    // The battle's pause flag when the window opened.
    bool wasPaused = false;

    // Switches to the page (the shown one restarts) and starts its demonstration.
    void setPage(int page);

    explicit HelpWindow(screenGame& battle) : battle_(battle) {}

private:
    void startDemonstration();
    screenGame& battle_;
};

// Opens the help window at the page, or switches the open one to it.
void showHelp(screenGame& battle, int page);
// The open help window of the battle, null when none.
std::shared_ptr<HelpWindow> openHelp(const screenGame& battle);
void installHelpHooks(screenGame& battle);

} // namespace game
