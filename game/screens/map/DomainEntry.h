#pragma once

// One domain on the world map: its picture, caption and progress lines, and whether it opens.
// The entry group stands at the domain's place; the picture is scaled, and the group only to fit
// a window that shortens the grid's steps (the zoom sets the group's scale anew).

#include "engine/display/Group.h"
#include "game/lib/OutlinedText.h"
#include "game/screens/DomainPicture.h"
#include "game/shell/gui/GuiButton.h"

#include <memory>
#include <string>

namespace game {

struct App;
struct Domain;

// No parent, or every map of the parent won (so a parent without maps opens its children).
bool isDomainOpen(const App& app, const Domain& domain);
// "(66%)" of the stars won while the domain has maps and is not fully starred; else empty.
std::string progressLine(const App& app, const Domain& domain);

// The world map's steps between places, and the entries' scale: 1 unless the window is too
// small for the full steps, or the lower right entries would reach the navigation column.
struct MapGrid
{
    double stepX, stepY, fit;
};
MapGrid worldMapGrid(const App& app);

class DomainEntry : public engine::Group
{
public:
    std::string domain;
    DomainPicture picture;
    std::shared_ptr<OutlinedText> caption, line2, line3;
    std::shared_ptr<gui_button> button;
    // Open (or with stars) domains take clicks; a locked one is grey and takes them only with
    // the cheats or debug option.
    bool clickable = false;
};

// The entry of the domain row in `layer`, its record appended to `buttons` (without an action).
std::shared_ptr<DomainEntry> addDomainEntry(App& app, engine::Group& layer, ButtonList& buttons,
                                            const Domain& domain);

} // namespace game
