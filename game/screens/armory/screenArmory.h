#pragma once

// The armory ("src.screenArmory"): one column per spell with its icon and name (hovering or
// clicking it plays the spell on the demonstration panel), its charges bar (one payment of
// energy fills it) and its four upgrades of up to four points bought with gold. Every purchase
// is saved at once; every value shown is read from the profile again after each purchase.
//
//   app.screens.add("src.screenArmory", newScreenArmory);   // show_armory opens it
//
// Sizes are screen units times scaleGraphics; the columns stand at y = 60 units.

#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "game/lib/OutlinedText.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/rules/Rules.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;
class TvPanel;

// The spell's charges as white segments in a battery frame; the missing ones show in green,
// with the refill price, only while the pointer is on the bar.
struct ChargesBar
{
    std::shared_ptr<engine::Group> group, segments;
    // Null when the bar is full (nothing to refill, nothing shown on hover).
    std::shared_ptr<engine::Group> overlay;
    std::shared_ptr<gui_button> button;
};

struct UpgradeCell
{
    SpellSkill upgrade;
    std::shared_ptr<engine::Group> group, icon;
    std::shared_ptr<OutlinedTextGroup> badge; // "<points>/4"
    std::shared_ptr<gui_button> button;
};

struct ArmoryColumn
{
    std::string spell;
    std::shared_ptr<engine::Group> group, icon;
    std::shared_ptr<engine::Text> name;
    std::shared_ptr<gui_button> zone; // the spell's name and icon
    ChargesBar bar;
    std::vector<UpgradeCell> cells;
};

class screenArmory : public ScreenObj
{
public:
    std::shared_ptr<engine::Group> content, gui;
    std::shared_ptr<TvPanel> tv;
    std::vector<std::shared_ptr<ArmoryColumn>> columns;
    double pitch = 0;
};

std::shared_ptr<ScreenObj> newScreenArmory(App& app, const ScreenParams* params);

// One spell's column at (x, y) in the content layer, its buttons in the screen's list.
std::shared_ptr<ArmoryColumn> addSpellColumn(App& app, screenArmory& screen, const std::string& spell,
                                             double x, double y);
// Redraws the column's segments from the profile (after a purchase that may change them).
void drawChargesBar(App& app, const std::string& spell, ChargesBar& bar);

} // namespace game
