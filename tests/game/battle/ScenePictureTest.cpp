// The scripted maps drawn by the software renderer, as the player starts them. Set OD_SHOT to a
// file name to keep the picture.

#include "BattlePictureFixture.h"
#include "game/battle/events/BossAndShip.h"
#include "game/battle/squads/Squad.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {

using ScenePictureTest = BattlePictureFixture;

// Kills the map's first boss with one hit, waits for the ship to arrive, then draws the same stage
// twice, with the ship hidden and shown. The two pictures should differ over a good part of the
// ship's box.
TEST_F(ScenePictureTest, Map36TheShipShowsOverTheGroundOnceTheFirstBossIsDown)
{
    screenGame* b = startBattle("map36");
    ASSERT_TRUE(b) << "the battle on map36 did not load within 20 s";
    auto* event = dynamic_cast<BossAndShip*>(b->scenery.event.get());
    ASSERT_TRUE(event && !event->bosses.empty());
    auto boss = event->bosses.front().lock();
    ASSERT_TRUE(boss);
    // The hit is 1000 above the boss's whole nano, so one call is enough.
    boss->takeDamage(boss->nano + 1000, dmg_type_true, "", true, nullptr);
    std::shared_ptr<engine::Group> ship;
    // The event holds the ship weakly, so it is locked again after each frame. The limit is 192
    // frames, 8 s at 24 a second.
    for (int i = 0; i < 24 * 8 && !(ship && ship->x == 1024); ++i) {
        frames(1);
        ship = event->ship.lock();
    }
    ASSERT_TRUE(ship && ship->x == 1024) << "the ship did not arrive within 8 s of the boss's death";

    engine::sdl::SurfaceTarget without(runtime.width(), runtime.height()),
        with(runtime.width(), runtime.height());
    ASSERT_TRUE(with.valid());
    // No frame runs between the two renders, so only the ship's visibility differs.
    ship->isVisible = false;
    without.render(runtime.stage(), *text);
    ship->isVisible = true;
    with.render(runtime.stage(), *text);

    // The ship's picture around its place on screen, clipped to the screen.
    const engine::Point at = ship->localToContent(0, 0);
    const engine::Point corner = ship->localToContent(ship->width() / 2, ship->height() / 2);
    // Mirrors the lower right corner through the centre: with the centre at 500 and the corner at
    // 700, the left edge is 300.
    const int x0 = std::max(0, static_cast<int>(2 * at.x - corner.x)),
              y0 = std::max(0, static_cast<int>(2 * at.y - corner.y));
    const int w = static_cast<int>(runtime.width()), h = static_cast<int>(runtime.height());
    const int x1 = std::min(w, static_cast<int>(corner.x)), y1 = std::min(h, static_cast<int>(corner.y));
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    EXPECT_GT(changedPixels(without, with, x0, y0, x1, y1), (x1 - x0) * (y1 - y0) / 4)
        << "the ship covers a good part of its box";

    if (const char* keep = std::getenv("OD_SHOT")) {
        EXPECT_TRUE(with.savePng(keep));
    }
}

} // namespace
} // namespace game
