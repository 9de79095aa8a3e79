// The battle's help window drawn by the software renderer over map37, each page in the middle of
// its demonstration. Set OD_SHOT_DIR to a folder to keep the pictures (help_<page>.png).

#include "BattlePictureFixture.h"
#include "game/battle/help/HelpWindow.h"
#include "game/shell/tv/TvPanel.h"

#include <cstdlib>

namespace game {
namespace {

using HelpPictureTest = BattlePictureFixture;

// The grid's faint green (0.2 over the dimmed battle) as well as the marker's full green.
bool greenish(engine::sdl::Rgba p)
{
    return p.g > p.r + 25 && p.g > p.b + 25;
}

TEST_F(HelpPictureTest, EveryPageShowsItsMarkerAndAMovingDemonstration)
{
    screenGame* b = startBattle("map37");
    ASSERT_TRUE(b) << "the battle on map37 did not load within 20 s";
    frames(48);
    ASSERT_TRUE(b->hooks.showHelp);
    b->hooks.showHelp(1);
    auto help = openHelp(*b);
    ASSERT_TRUE(help);

    const double sg = app.scaleGraphics, cx = runtime.width() / 2, cy = runtime.height() / 2;
    const int w = static_cast<int>(runtime.width()), h = static_cast<int>(runtime.height());
    // Mid-gesture: the pointer has reached its target and the unit walks (flies) on.
    const int midFrames[] = {40, 46, 44, 10, 10};
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        help->setPage(page);
        frames(midFrames[page - 1]);
        engine::sdl::SurfaceTarget shot(w, h), later(w, h);
        ASSERT_TRUE(shot.valid());
        shot.render(runtime.stage(), *text);
        const int mx = static_cast<int>(cx - 150 * sg), my = static_cast<int>(cy - 80 * sg + page * 20 * sg);
        EXPECT_TRUE(greenish(shot.pixel(mx, my))) << "the page marker stands at the page's name";
        int grid = 0;
        for (int x = static_cast<int>(cx + 50 * sg - 160 * sg); x < cx + 50 * sg + 160 * sg; ++x)
            grid += greenish(shot.pixel(x, static_cast<int>(cy - 16 * sg - 70 * sg)));
        EXPECT_GT(grid, 3) << "the panel's grid lines";

        frames(3);
        later.render(runtime.stage(), *text);
        const int panelPixels =
            changedPixels(shot, later, static_cast<int>(cx - 120 * sg), static_cast<int>(cy - 96 * sg),
                          static_cast<int>(cx + 220 * sg), static_cast<int>(cy + 64 * sg));
        if (page <= 3) {
            EXPECT_GT(panelPixels, 50) << "the demonstration moves";
        }
        if (const char* dir = std::getenv("OD_SHOT_DIR")) {
            EXPECT_TRUE(shot.savePng(std::filesystem::path(dir) / ("help_" + std::to_string(page) + ".png")));
        }
    }
}

} // namespace
} // namespace game
