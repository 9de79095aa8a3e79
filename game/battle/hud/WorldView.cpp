// The world layer's scale and place on the screen.

#include "engine/runtime/Runtime.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <algorithm>

namespace game {

// Clamps the offset so no gap opens beside the map: a screen 1000 wide with a scaled world of 1500
// keeps x in -500..0. For a narrower world the last test wins and x ends at 0.
void fitScreen(screenGame& b)
{
    engine::Group& world = *b.gamemc;
    const double W = b.runtime().width(), H = b.runtime().height();
    const double s = world.xScale;
    if (world.x < W - screenGame::kWorldWidth * s) world.x = W - screenGame::kWorldWidth * s;
    if (world.x > 0) world.x = 0;
    const double high = screenGame::kWorldHeight * s;
    // Clamping can't cover a world lower than the screen, so it is centred.
    if (high < H) {
        world.y = (H - high) / 2;
        return;
    }
    if (world.y < H - high) world.y = H - high;
    if (world.y > 0) world.y = 0;
}

void applyZoom(screenGame& b)
{
    const double W = b.runtime().width(), H = b.runtime().height();
    const double across = W / screenGame::kWorldWidth, down = H / screenGame::kWorldHeight;
    App& app = b.app();
    // The smaller ratio shows the whole map, the larger one fills the screen.
    app.gameScale = app.login_obj.option_zoom ? std::min(across, down) : std::max(across, down);
    b.gamemc->xScale = b.gamemc->yScale = app.gameScale;
    fitScreen(b);
}

} // namespace game
