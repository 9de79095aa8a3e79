// The world layer's scale and place on the screen.

#include "engine/runtime/Runtime.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <algorithm>

namespace game {

void fitScreen(screenGame& b)
{
    engine::Group& world = *b.gamemc;
    const double W = b.runtime().width(), H = b.runtime().height();
    b.hud.viewW = W;
    b.hud.viewH = H;
    const double s = world.xScale;
    if (world.x < W - screenGame::kWorldWidth * s) world.x = W - screenGame::kWorldWidth * s;
    if (world.x > 0) world.x = 0;
    const double high = screenGame::kWorldHeight * s;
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
    app.gameScale = app.login_obj.option_zoom ? std::min(across, down) : std::max(across, down);
    b.gamemc->xScale = b.gamemc->yScale = app.gameScale;
    fitScreen(b);
}

namespace {

// The world point at the screen's centre, then the clamps.
void centreOn(screenGame& b, engine::Point at)
{
    engine::Group& world = *b.gamemc;
    world.x = b.runtime().width() / 2 - at.x * world.xScale;
    world.y = b.runtime().height() / 2 - at.y * world.yScale;
    fitScreen(b);
}

// The middle of the box around the side's hives, else around its live squads, else the world's.
engine::Point middleOfSide(const screenGame& b, int side)
{
    engine::Bounds box;
    for (const Hive* hive : b.getHivesByGid(side)) box.add(engine::Point{hive->x, hive->y});
    if (box.isEmpty())
        for (const auto& squad : b.units)
            if (squad->gid == side && !squad->dead) box.add(engine::Point{squad->x, squad->y});
    if (box.isEmpty()) return {screenGame::kWorldWidth / 2, screenGame::kWorldHeight / 2};
    return engine::Point{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

} // namespace

void showStartView(screenGame& b)
{
    applyZoom(b);
    centreOn(b, middleOfSide(b, b.player_gid));
}

void refitView(screenGame& b)
{
    const double oldW = b.hud.viewW > 0 ? b.hud.viewW : b.runtime().width();
    const double oldH = b.hud.viewH > 0 ? b.hud.viewH : b.runtime().height();
    const engine::Point centre = worldPoint(b, oldW / 2, oldH / 2);
    applyZoom(b);
    centreOn(b, centre);
}

} // namespace game
