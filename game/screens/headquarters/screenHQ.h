#pragma once

// The headquarters ("src.screenHQ"): the eight commanders as tiles with faces, the markers of the
// chosen light and heavy commander, each owned commander's ability cells in a column under its
// face, and a bottom panel describing what the pointer is on. A tile click makes its commander
// the chosen one of its kind (owned or not) and opens the commander card. Every choice and
// purchase is saved at once.
//
//   app.screens.add("src.screenHQ", newScreenHQ);   // show_hq opens it
//
// Sizes are screen units times scaleGraphics; none goes below zero on a narrow window.

#include "game/screens/commander/CommanderCard.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;

struct CommanderTile
{
    std::string id;
    double x = 0, y = 0; // the face's centre; the tile stands 4 units lower
    std::shared_ptr<engine::Group> tile;
    std::shared_ptr<gui_button> button;
    std::shared_ptr<CommanderFace> face;
    std::vector<std::shared_ptr<AbilityCell>> cells; // owned commanders only
};

class screenHQ : public CommanderHost
{
public:
    using CommanderHost::CommanderHost;

    // The chosen light and heavy markers; a kind's marker is hidden while none of it is chosen.
    std::shared_ptr<engine::Group> light, heavy;
    std::shared_ptr<engine::Group> panelFrame;
    std::vector<CommanderTile> tiles; // l1, h1, l2, h2, ...

    // Makes the commander the chosen one of its kind and opens its card.
    void choose(const std::string& id);
    CommanderTile* tile(const std::string& id);
};

std::shared_ptr<ScreenObj> newScreenHQ(App& app, const ScreenParams* params);

// The framed panel of the bottom: w x h around the group's origin, of the frame pieces tinted
// with the colour; sizes below zero are taken as zero.
std::shared_ptr<engine::Group> addPanelFrame(App& app, engine::Group& parent, double w, double h,
                                             engine::Color colour);

} // namespace game
