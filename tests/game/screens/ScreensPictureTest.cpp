/*
 * Draws whole game screens into an off-screen surface and checks the pixels, not just the display
 * objects. Each test opens a screen through the fixture's navigation, takes a picture of the stage
 * with shot(), then counts coloured pixels around a point or compares one rectangle between two
 * pictures. SDL_ttf runs for the length of the suite, while every test installs its own rasterizer
 * as the default text measurer, so that layout and drawing agree on glyph sizes.
 */
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/map/DomainEntry.h"
#include "game/screens/map/screenMap.h"
#include "game/screens/menu/screenMenu.h"
#include "tests/game/screens/ScreensFixture.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

// The screens drawn by the software renderer. Set OD_SHOT_DIR to a folder to keep the pictures.
class ScreensPictureTest : public test::ScreensFixture
{
protected:
    // SDL_ttf must be up before the first fixture object exists, because text_ is built together
    // with that object.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    ScreensPictureTest()
    {
        // The earlier measurer is kept for the destructor to put back; otherwise later tests would
        // go on measuring with this test's rasterizer. text_ is ready here, since member
        // initialisers run before the constructor body.
        measurer_ = engine::defaultTextMeasurer();
        engine::setDefaultTextMeasurer(text_);
        useShippedMissionLists();
    }
    ~ScreensPictureTest() override { engine::setDefaultTextMeasurer(measurer_); }

    // Draws the stage as it stands, without advancing a frame, so a test has to run its animations
    // first. The caller owns the surface and can go on reading pixels after the stage has changed.
    std::unique_ptr<engine::sdl::SurfaceTarget> shot(const std::string& name)
    {
        auto target =
            std::make_unique<engine::sdl::SurfaceTarget>(static_cast<int>(app.W), static_cast<int>(app.H));
        EXPECT_TRUE(target->valid());
        target->render(runtime.stage(), *text_);
        if (const char* dir = std::getenv("OD_SHOT_DIR")) {
            EXPECT_TRUE(target->savePng(std::string(dir) + "/" + name + ".png"));
        }
        return target;
    }

    // Pixels of the box around (cx, cy) whose channels differ clearly: coloured, not grey.
    static int colouredPixels(const engine::sdl::SurfaceTarget& t, double cx, double cy, int half)
    {
        int n = 0;
        for (int y = static_cast<int>(cy) - half; y < static_cast<int>(cy) + half; ++y)
            for (int x = static_cast<int>(cx) - half; x < static_cast<int>(cx) + half; ++x) {
                const engine::sdl::Rgba p = t.pixel(x, y);
                // The gap between the strongest and the weakest channel tells colour from grey:
                // (120, 120, 120) gives 0 and is not counted, (200, 150, 120) gives 80 and is.
                n += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 40;
            }
        return n;
    }
    // The box's pixels as one text, to compare two pictures of the same place.
    static std::string region(const engine::sdl::SurfaceTarget& t, const engine::Bounds& b)
    {
        std::string out;
        for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); ++y)
            for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); ++x) {
                const engine::sdl::Rgba p = t.pixel(x, y);
                // Three bytes a pixel, row by row, without alpha. A box of another size gives a
                // string of another length, so equal strings mean equal pictures only for the same
                // bounds.
                out += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
            }
        return out;
    }
    engine::Point at(const std::string& domain) const
    {
        // The entry's origin in content coordinates, used directly as a pixel position because the
        // surface is app.W by app.H. The world map must be the current screen.
        return currentAs<ScreenMap>()->entries.at(domain)->localToContent(0, 0);
    }

    std::shared_ptr<engine::sdl::TextRasterizer> text_ = std::make_shared<engine::sdl::TextRasterizer>();
    std::shared_ptr<engine::TextMeasurer> measurer_;
};

} // namespace

TEST_F(ScreensPictureTest, TheMenuInEachLanguageAndItsOptionsList)
{
    std::vector<std::string> labels;
    for (const char* id : {"en", "ko", "jp", "ru"}) {
        SCOPED_TRACE(id);
        // The language is set before the menu is opened, so that the new menu takes its texts from
        // it.
        app.language.setLanguage(id);
        show_menu(app);
        ASSERT_TRUE(openOn("menu"));
        const auto menu = currentAs<ScreenMenu>();
        const auto target = shot(std::string("menu_") + id);
        labels.push_back(region(*target, menu->listButtons.at(0)->contentBounds()));
        EXPECT_GT(colouredPixels(*target, app.W / 2, app.H / 4, 170), 1000) << "the space picture behind";
    }
    // Index 0 is English, the reference; the other three are compared with it and not with one
    // another.
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_NE(labels[i], labels[0]) << "the campaign button reads differently in language " << i;

    app.language.setLanguage("en");
    show_menu(app, true);
    ASSERT_TRUE(openOn("menu"));
    const auto options = currentAs<ScreenMenu>();
    ASSERT_EQ(options->listButtons.size(), 5u);
    shot("menu_options");
}

TEST_F(ScreensPictureTest, TheWorldMapOfANewProfileAndAfterTwoDomainsWon)
{
    show_map(app);
    ASSERT_TRUE(openOn("map"));
    auto target = shot("map_new");
    // A half size of 20 gives a box of 40 x 40 = 1600 pixels, so more than 400 means over a
    // quarter of it is coloured.
    EXPECT_GT(colouredPixels(*target, at("jungle").x, at("jungle").y, 20), 400) << "jungle in colour";
    EXPECT_EQ(colouredPixels(*target, at("toxic").x, at("toxic").y, 20), 0) << "toxic grey";

    for (const char* map : {"map11", "map1"}) win(map, 3);
    for (const char* map : {"map6", "map14", "map22", "map5"}) win(map, 2);
    show_map(app);
    ASSERT_TRUE(openOn("map"));
    target = shot("map_two_won");
    EXPECT_GT(colouredPixels(*target, at("toxic").x, at("toxic").y, 20), 100) << "toxic won, in colour";
    EXPECT_GT(colouredPixels(*target, at("desert").x, at("desert").y, 20), 400) << "desert opened by toxic";
    EXPECT_EQ(colouredPixels(*target, at("sea").x, at("sea").y, 20), 0) << "sea waits for tech";
}

TEST_F(ScreensPictureTest, TheDomainScreenWithItsPanelOpen)
{
    // Two maps keep the screen small. The list and the win are both set before the screen is
    // opened, so that it is built from them.
    app.rules.domains.at("jungle").maps = {37, 1};
    win("map37", 2);
    show_domain(app, "jungle");
    ASSERT_TRUE(openOn("domain"));
    const auto domain = currentAs<ScreenDomain>();
    // A box 200 wide and 60 high that ends at the screen's centre line. The same bounds serve both
    // pictures, which makes their strings comparable.
    const engine::Bounds middle{app.W / 2 - 100, app.H / 2 - 60, app.W / 2 + 100, app.H / 2};
    const std::string before = region(*shot("domain_closed"), middle);
    clickOn(*domain->points.at(0));
    // The panel needs time to open; buttonsShown confirms that it has before the second picture is
    // taken.
    frames(40);
    ASSERT_TRUE(domain->panel->buttonsShown);
    const auto target = shot("domain_panel");
    EXPECT_NE(region(*target, middle), before) << "the mission's picture covers the middle";
}

} // namespace game
