// The world layer's scale and place on the screen.

#include "engine/display/Image.h"
#include "engine/media/Effects.h"
#include "engine/media/PixelImage.h"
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

// Enough ground for the band at the smallest zoom, or a whole world shown letterboxed.
constexpr int kGroundBeyondRows = 512;
// The ground beyond the edges is out of focus anyway: it is made at a quarter of the picture's
// resolution and drawn four times as large, which costs a sixteenth of the memory and blurring.
constexpr int kGroundBeyondStep = 4;

// The picture's rows next to its top or bottom edge, mirrored at that edge, darkened and at a
// quarter of its resolution, so the ground runs on past the edge without a seam yet reads as lying
// outside the battlefield. Made when first drawn. (Drawn upright: a flipped picture would go
// through the renderer's triangle path.)
std::shared_ptr<engine::PixelImage> mirroredStrip(std::shared_ptr<const engine::PixelImage> picture, int rows,
                                                  bool below)
{
    constexpr int n = kGroundBeyondStep;
    const int w = picture->width() / n, h = std::min(rows, picture->height()) / n;
    return std::make_shared<engine::PixelImage>(w, h, [picture, below, w, h](std::vector<std::uint8_t>& out) {
        const int last = picture->height() - 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < n; ++dy) {
                    // Row 0 of the strip lies against the edge.
                    const int from = below ? last - (y * n + dy) : (h - 1 - y) * n + (n - 1 - dy);
                    for (int dx = 0; dx < n; ++dx) {
                        const std::uint8_t* p = picture->pixel(x * n + dx, from);
                        for (int k = 0; k < 4; ++k) sum[k] += p[k];
                    }
                }
                std::uint8_t* to = &out[(static_cast<std::size_t>(y) * w + x) * 4];
                for (int k = 0; k < 3; ++k) to[k] = static_cast<std::uint8_t>(sum[k] * 11 / (20 * n * n));
                to[3] = static_cast<std::uint8_t>(sum[3] / (n * n));
            }
        return true;
    });
}

// The picture a picture holder shows once it has one (the asset loader nests it).
const engine::Image* firstImageIn(const engine::DisplayObject& object)
{
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) return image;
    if (const auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children())
            if (const engine::Image* found = firstImageIn(*child)) return found;
    return nullptr;
}

} // namespace

double hudBottomBand(const screenGame& b)
{
    return b.editor ? 0 : 44 * b.app().scaleGraphics;
}

void addGroundBeyondEdges(screenGame& b)
{
    const engine::Image* picture = firstImageIn(*b.background);
    if (!picture || !picture->pixels()) return;
    const std::shared_ptr<const engine::PixelImage> pixels = picture->pixels();
    const double h = pixels->height();
    for (const bool below : {false, true}) {
        auto strip = std::make_shared<engine::Image>(mirroredStrip(pixels, kGroundBeyondRows, below));
        strip->xScale = strip->yScale = kGroundBeyondStep;
        // Out of focus, so trees and towers near the edge show as no upside-down copies.
        strip->fillEffect = engine::makeEffect("blur", {{"radius", 3}});
        const double edge = b.background->y + (below ? h / 2 : -h / 2);
        const double half = strip->height() * kGroundBeyondStep / 2;
        strip->x = b.background->x;
        strip->y = below ? edge + half : edge - half;
        b.gamemc->insert(0, strip);
    }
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
