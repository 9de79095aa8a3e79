#pragma once

// The pieces the barrack and the headquarters share: the skills summary, the commander faces,
// the ability cells and the commander card (a modal window with portrait, level, experience,
// unit statistics and the enlist, upgrade and close buttons). A screen derives its screen
// object from CommanderHost, builds its layers and places the pieces:
//
//   auto screen = std::make_shared<screenHQ>(app, HostVariant::headquarters, params);
//   screen->summary = addSkillsSummary(app, *screen->content, 36 * sg);
//   screen->calcSkills();
//   addCommanderFace(*screen, "l1", x, y);
//   screen->show_commander_card("l1");
//
// Sizes are screen units times scaleGraphics. Every callback holds the host weakly.

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/lib/OutlinedText.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/rules/Progression.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct App;

enum class HostVariant
{
    barrack,
    headquarters
};

class CommanderCard;

// A small portrait of a commander: bright and clickable when available, darkened otherwise, with
// a level-up marker and flame while the commander is ready for the next level.
struct CommanderFace
{
    std::string id;
    std::shared_ptr<engine::Group> group; // the holder of the face image, at the face's position
    std::shared_ptr<engine::Image> image;
    std::shared_ptr<gui_button> button; // null for an unavailable face
    std::shared_ptr<engine::Group> marker;
    std::shared_ptr<engine::ParticleEmitter> flame;
    // Clicked after the marker was cleared; set by the host.
    std::function<void()> onClick;
};

// One skill of a commander: its points a out of the level L and the price of the next point.
struct AbilityCell
{
    std::string id, kind, skill;
    long long points = 0;
    double level = 0;
    std::shared_ptr<engine::Group> group, icon;
    std::shared_ptr<OutlinedTextGroup> badge;
    std::shared_ptr<gui_button> button;

    double price() const;
    // Whether the hover text names the price, by the host's rule.
    bool priceShown(HostVariant variant) const;
};

class CommanderHost : public ScreenObj
{
public:
    CommanderHost(App& app, HostVariant variant, const ScreenParams* params);

    App& app;
    const HostVariant variant;
    // The commander whose face is highlighted (from a story or a scene).
    std::optional<std::string> highlighted;
    std::shared_ptr<engine::Group> content, gui;
    // The one open window (a card, or the barrack's flag picker), or null.
    std::shared_ptr<engine::Group> wndmc;
    std::shared_ptr<engine::Text> summary;
    // Where hovered ability cells write: the bottom panel's texts, or the open card's.
    std::shared_ptr<engine::Text> nameText, descText;
    std::vector<std::shared_ptr<CommanderFace>> faces;
    std::shared_ptr<CommanderCard> card; // while one is open
    // Barrack: the side portrait and the parade follow an enlisted commander.
    std::function<void(const std::string& id, const std::string& kind)> onEnlist;

    bool windowOpen() const;
    void close_wnd();
    void showPanelTexts(bool shown);
    // The skills summary from the profile; returns the computed totals.
    Skills calcSkills();
    // Closes any open window and opens the commander's card.
    void show_commander_card(const std::string& id);
    // The host as a shared pointer of its own type, for weak captures.
    std::shared_ptr<CommanderHost> self();
};

class CommanderCard : public engine::Group
{
public:
    std::string id, kind; // kind: "light" or "heavy"
    // Read from the profile when the card was built.
    double level = 0, xp = 0, xpMax = 0;
    std::shared_ptr<engine::Text> title, levelLine, xpLine;
    std::vector<std::shared_ptr<engine::Text>> stats; // dmg, armor, speed, size
    std::shared_ptr<engine::Group> backdrop, flag, portrait;
    std::vector<std::shared_ptr<AbilityCell>> cells;
    std::shared_ptr<TextButton> enlist, upgrade, close;
    // Scene thumbnails (with the adult option only).
    std::vector<std::shared_ptr<gui_button>> scenes;
};

// The dark full-screen rectangle under the shared hexagon background.
void addHostBackground(CommanderHost& host);
// The "menu", "armory" and "map" buttons in the host's GUI layer, then "barrack" in the
// headquarters and "headquarters" in the barrack; the right button opens the map.
void addNavigation(CommanderHost& host);
// The summary text, anchored at its top-left corner at (4 sg, y); calcSkills fills it.
std::shared_ptr<engine::Text> addSkillsSummary(App& app, engine::Group& parent, double y);
// "name: +value" lines, one per total in its order.
std::string skillsSummaryText(const Skills& skills);

// The face of the commander at (x, y) in the host's GUI layer, appended to the host's faces.
std::shared_ptr<CommanderFace> addCommanderFace(CommanderHost& host, const std::string& id, double x,
                                                double y);

// The cells of the commander at the level, active skills first, each at the position given for
// its index, in `parent`; their buttons join the host's list.
std::vector<std::shared_ptr<AbilityCell>>
addAbilityCells(CommanderHost& host, engine::Group& parent, const std::string& id, double level,
                const std::function<engine::Point(std::size_t)>& at);

} // namespace game
