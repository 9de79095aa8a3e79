// The barrack with its parade, the headquarters and an open commander card drawn by the software
// renderer, reached through their navigation functions with the shipped resources. Set
// OD_SHOT_DIR to a folder to keep the pictures (barrack.png, headquarters.png, card.png).

#include "engine/media/PixelImage.h"
#include "game/screens/Screens.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/screens/headquarters/screenHQ.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"
#include "support/PictureFixture.h"

#include <cstdlib>

namespace game {
namespace {

// Every test starts with a running game that has had 70 frames to settle. The screens are
// registered before the start, and the destructor stops the game while the app in the base class
// still exists.
class CommandersPictureTest : public test::Pictures<test::AppFixture>
{
protected:
    CommandersPictureTest()
    {
        registerScreens(app);
        startGame(app);
        frames(70);
    }
    ~CommandersPictureTest() override { stopGame(app); }

    // Draws the stage as it stands at this moment into a surface of the runtime's own size, so
    // that content coordinates can be used as pixel positions. The picture is written to disk only
    // when the folder variable is set; the caller owns the surface either way.
    std::unique_ptr<engine::sdl::SurfaceTarget> shoot(const std::string& name)
    {
        auto shot = std::make_unique<engine::sdl::SurfaceTarget>(static_cast<int>(runtime.width()),
                                                                 static_cast<int>(runtime.height()));
        EXPECT_TRUE(shot->valid());
        shot->render(runtime.stage(), *text);
        if (const char* dir = std::getenv("OD_SHOT_DIR")) {
            EXPECT_TRUE(shot->savePng(std::filesystem::path(dir) / name));
        }
        return shot;
    }
    // Compares each colour channel on its own and leaves alpha out.
    static bool near(engine::sdl::Rgba a, engine::sdl::Rgba b, int tolerance)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Presses and releases at one point with no frame in between, so nothing can move away from
    // under the touch.
    void click(engine::Point p)
    {
        runtime.touch(engine::TouchPhase::began, p.x, p.y);
        runtime.touch(engine::TouchPhase::ended, p.x, p.y);
    }
};

TEST_F(CommandersPictureTest, TheBarrackParadesItsUnitsInTheChosenColours)
{
    // A new profile has no heavy commander, so one is chosen before the screen is built.
    app.login_obj.heavy = "h1";
    show_barrack(app);
    // The screen change takes some frames; the current handler is asked for only after them.
    frames(72);
    auto* barrack = dynamic_cast<screenBarrack*>(app.director.getCurrHandler());
    ASSERT_TRUE(barrack) << "show_barrack did not open the barrack";
    ASSERT_EQ(barrack->swatches.size(), 14u);
    // Taken before a colour is clicked, as the background against which the units are measured.
    const auto before = shoot("barrack_empty.png");

    click(barrack->swatches[2]->group->localToContent(0, 0)); // a drawn hue
    ASSERT_EQ(barrack->parade.size(), 4u);
    frames(70); // the light units land, every unit fades in
    const auto after = shoot("barrack.png");
    for (const auto& unit : barrack->parade) {
        const engine::Bounds box = unit->contentBounds();
        ASSERT_FALSE(box.isEmpty());
        // A unit's box may reach past the edge of the picture, so it is cut to the picture's size
        // before its pixels are compared.
        const int x0 = std::max(0, static_cast<int>(box.xMin)),
                  x1 = std::min(after->width(), static_cast<int>(box.xMax));
        const int y0 = std::max(0, static_cast<int>(box.yMin)),
                  y1 = std::min(after->height(), static_cast<int>(box.yMax));
        EXPECT_GT(changedPixels(*before, *after, x0, y0, x1, y1), 200) << unit->utype << " is drawn";
    }
}

TEST_F(CommandersPictureTest, TheHeadquartersDarkenTheFacesOfCommandersNotOwned)
{
    show_hq(app);
    frames(72);
    auto* hq = dynamic_cast<screenHQ*>(app.director.getCurrHandler());
    ASSERT_TRUE(hq) << "show_hq did not open the headquarters";
    const auto shot = shoot("headquarters.png");
    // Sums red, green and blue at 25 points, a grid from -10 to 10 in steps of 5 around the face's
    // centre. Pure white would give 25 x 765 = 19125. Using many points keeps a single dark or
    // bright detail from deciding the result.
    const auto brightness = [&](const std::string& id) {
        const engine::Point c = hq->tile(id)->face->group->localToContent(0, 0);
        int sum = 0;
        for (int dx = -10; dx <= 10; dx += 5)
            for (int dy = -10; dy <= 10; dy += 5) {
                const auto p = shot->pixel(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
                sum += p.r + p.g + p.b;
            }
        return sum;
    };
    EXPECT_GT(brightness("l2"), 2 * brightness("l1")) << "owned l2 is bright, l1 darkened";
}

TEST_F(CommandersPictureTest, TheCardShowsItsFlagAboveTheBackdrop)
{
    show_barrack(app);
    frames(72);
    auto* barrack = dynamic_cast<screenBarrack*>(app.director.getCurrHandler());
    ASSERT_TRUE(barrack);
    barrack->show_commander_card("l2");
    frames(2);
    const auto shot = shoot("card.png");
    // Without a backdrop the colour check below would say nothing about which of the two is on
    // top.
    ASSERT_TRUE(barrack->card && barrack->card->backdrop) << "l2 leads a domain";
    const auto flag = pictureOf(*barrack->card->flag);
    ASSERT_TRUE(flag);
    const engine::Point at = barrack->card->flag->localToContent(0, 0);
    // The middle pixel of the flag's source picture, to be found again on the screen at the flag's
    // origin. Scaling mixes neighbouring pixels, hence the tolerance of 24 per channel; a backdrop
    // drawn over the flag would show its own colour there.
    const std::uint8_t* own =
        flag->pixels()->pixel(flag->pixels()->width() / 2, flag->pixels()->height() / 2);
    EXPECT_TRUE(
        near(shot->pixel(static_cast<int>(at.x), static_cast<int>(at.y)), {own[0], own[1], own[2], 255}, 24))
        << "the flag's own colour at its centre";
}

} // namespace
} // namespace game
