/*
 * Places three pictures by their anchors: (0, 0) pins the top hexes to the screen's origin, (1, 1)
 * pins the bottom ones to (W, H), and the lines keep the default centre.
 */
#include "game/shell/gui/Background.h"

#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"

namespace game {

void add_hexes_background(App& app, engine::Group& group)
{
    const double scale = app.scaleGraphics / 2;
    placeImage(app, group, "image/domains/microlines.png", app.W / 2, app.H / 2, scale);
    placeImage(app, group, "image/domains/hexes_top.png", 0, 0, scale, 0, 0);
    placeImage(app, group, "image/domains/hexes_bot.png", app.W, app.H, scale, 1, 1);
}

} // namespace game
