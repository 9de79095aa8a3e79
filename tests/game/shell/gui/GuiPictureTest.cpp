#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/LootBoxView.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/gui/Window.h"
#include "tests/game/shell/gui/GuiFixture.h"

#include <SDL2/SDL_ttf.h>
#include <cstdlib>

namespace game {

namespace {

class GuiPictureTest : public test::GuiFixture
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// Pixels in the box clearly brighter than the dimmed screen around them.
int brightPixels(const engine::sdl::SurfaceTarget& target, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::sdl::Rgba p = target.pixel(x, y);
            n += p.r + p.g + p.b > 600;
        }
    return n;
}

} // namespace

// The kit on one screen: background, two buttons, the top bar and the gold shop with its third
// box hovered. Set OD_SHOT to a file name to keep the picture.
TEST_F(GuiPictureTest, GoldShopOverTheBackgroundWithAHoveredBoxBurning)
{
    const auto measurer = engine::defaultTextMeasurer();
    const auto text = std::make_shared<engine::sdl::TextRasterizer>();
    engine::setDefaultTextMeasurer(text);
    const double sg = app.scaleGraphics;

    add_hexes_background(app, *screen);
    addBtn(app, *screen, app.W - 60 * sg, app.H - 30 * sg, "menu", {}, &screen->buttons);
    addBtn(app, *screen, app.W - 60 * sg, app.H - 52 * sg, "headquarters", {}, &screen->buttons, 3);
    showTopBar(app, *screen, screen->buttons);
    inject(app, screen, screen->buttons);
    click(app.W / 2 - 120 * sg, 12 * sg); // the gold counter
    auto shop = openModalWindow(app);
    ASSERT_NE(shop, nullptr);

    const engine::Point hovered = {app.W / 2, app.H / 2 - 20 * sg};
    touch(engine::TouchPhase::began, hovered.x, hovered.y);
    frames(8);

    engine::sdl::SurfaceTarget target(static_cast<int>(app.W), static_cast<int>(app.H));
    ASSERT_TRUE(target.valid());
    target.render(runtime.stage(), *text);
    if (const char* keep = std::getenv("OD_SHOT")) {
        EXPECT_TRUE(target.savePng(keep));
    }

    // The lid flame rises above the hovered box and not above its neighbour.
    const int lidY = static_cast<int>(hovered.y - 25 * sg);
    const auto above = [&](double cx) {
        return brightPixels(target, static_cast<int>(cx - 15 * sg), static_cast<int>(lidY - 40 * sg),
                            static_cast<int>(cx + 15 * sg), lidY);
    };
    EXPECT_GT(above(hovered.x), 100) << "the hovered box's flame burns";
    EXPECT_LT(above(hovered.x - 100 * sg), above(hovered.x) / 4) << "the box beside it does not";
    // The dim covers the screen: the top bar's counter is darker than its undimmed grey 0.4.
    const engine::sdl::Rgba counter =
        target.pixel(static_cast<int>(app.W / 2 - 80 * sg), static_cast<int>(12 * sg));
    EXPECT_LT(counter.r, 0.4 * 255 * 0.75);
    EXPECT_GT(counter.r, 0.4 * 255 * 0.25);
    engine::setDefaultTextMeasurer(measurer);
}

} // namespace game
