// The armory drawn by the software renderer, reached through its navigation function with the
// shipped resources, while the pointer rests on a spell and its demonstration plays. Set OD_SHOT to
// a file name to keep the picture.

#include "game/screens/Screens.h"
#include "game/screens/armory/screenArmory.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/startup/Startup.h"
#include "game/shell/tv/TvPanel.h"
#include "support/AppFixture.h"
#include "support/PictureFixture.h"

#include <cstdlib>

namespace game {
namespace {

class ArmoryPictureTest : public test::Pictures<test::AppFixture>
{
protected:
    ~ArmoryPictureTest() override { stopGame(app); }
};

TEST_F(ArmoryPictureTest, AHoveredSpellTurnsGreenAndStrikesTheStagedEnemies)
{
    registerScreens(app);
    startGame(app);
    frames(70);
    show_armory(app);
    frames(72); // the curtain fades in and out
    auto* armory = dynamic_cast<screenArmory*>(app.director.getCurrHandler());
    ASSERT_TRUE(armory) << "show_armory did not open the armory";

    const ArmoryColumn& strike = *armory->columns.front();
    const engine::Point zone = strike.zone->object()->localToContent(0, 0);
    engine::MouseEvent mouse;
    mouse.x = zone.x;
    mouse.y = zone.y;
    runtime.mouse(mouse);
    frames(3); // the lightning fades, the floating numbers rise

    const int w = static_cast<int>(runtime.width()), h = static_cast<int>(runtime.height());
    engine::sdl::SurfaceTarget shot(w, h);
    ASSERT_TRUE(shot.valid());
    shot.render(runtime.stage(), *text);
    const double sg = app.scaleGraphics;
    const engine::Point name = strike.name->localToContent(0, 0);
    int green = 0, white = 0;
    for (int x = static_cast<int>(name.x - 30 * sg); x < name.x + 30 * sg; ++x)
        for (int y = static_cast<int>(name.y - 7 * sg); y < name.y + 7 * sg; ++y) {
            const engine::sdl::Rgba p = shot.pixel(x, y);
            green += p.g > 200 && p.r < 80 && p.b < 80;
        }
    const engine::Point other = armory->columns[1]->name->localToContent(0, 0);
    for (int x = static_cast<int>(other.x - 30 * sg); x < other.x + 30 * sg; ++x)
        for (int y = static_cast<int>(other.y - 7 * sg); y < other.y + 7 * sg; ++y) {
            const engine::sdl::Rgba p = shot.pixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(green, 20) << "the hovered spell's name is green";
    EXPECT_GT(white, 20) << "the others stay white";
    int struck = 0;
    for (const auto& unit : armory->tv->units)
        if (unit->gid == 2 && unit->nano == 10) ++struck; // struck for 20
    EXPECT_EQ(struck, get_spell_attr(app, "strike", "targets")) << "as many as the spell reaches";
    EXPECT_GT(armory->tv->gfx->numChildren(), 0u) << "the floating numbers and the lightning";

    if (const char* keep = std::getenv("OD_SHOT")) {
        EXPECT_TRUE(shot.savePng(keep));
    }
}

} // namespace
} // namespace game
