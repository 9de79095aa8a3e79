// The world layer's scale and place on the screen.

#include "engine/runtime/Runtime.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <algorithm>
#include <limits>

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
    // The world's bottom edge may rise to the top of the spell bar and the counters, so that a hive
    // at the bottom of the map can be scrolled out from under them.
    const double high = screenGame::kWorldHeight * s;
    const double highest = high < H ? (H - high) / 2 : 0;
    const double lowest = std::min(highest, H - hudBottomBand(b) - high);
    world.y = std::clamp(world.y, lowest, highest);
}

void applyZoom(screenGame& b)
{
    const double W = b.runtime().width(), H = b.runtime().height();
    const double across = W / screenGame::kWorldWidth, down = H / screenGame::kWorldHeight;
    App& app = b.app();
    app.gameScale = app.login_obj.option_zoom ? std::min(across, down) : std::max(across, down);
    b.gamemc->xScale = b.gamemc->yScale = app.gameScale;
    // A world lower than the screen starts centred; it may then rise clear of the bottom band.
    const double high = screenGame::kWorldHeight * app.gameScale;
    if (high < H) b.gamemc->y = (H - high) / 2;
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

// Raises the world until no hive of the side reaches into the bottom band, as far as the clamps
// allow.
void liftSideClearOfBottomBand(screenGame& b, int side)
{
    double lowest = -std::numeric_limits<double>::infinity();
    for (const Hive* hive : b.getHivesByGid(side))
        if (hive->view) lowest = std::max(lowest, hive->view->contentBounds().yMax);
    const double over = lowest - (b.runtime().height() - hudBottomBand(b));
    if (over <= 0) return;
    b.gamemc->y -= over;
    fitScreen(b);
}

} // namespace

double hudBottomBand(const screenGame& b)
{
    return b.editor ? 0 : 44 * b.app().scaleGraphics;
}

void showStartView(screenGame& b)
{
    applyZoom(b);
    centreOn(b, middleOfSide(b, b.player_gid));
    liftSideClearOfBottomBand(b, b.player_gid);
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
