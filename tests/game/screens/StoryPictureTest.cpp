#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/screens/scene/screenScene.h"
#include "game/screens/story/screenStory.h"
#include "tests/game/shell/gui/GuiFixture.h"

#include <SDL2/SDL_ttf.h>
#include <cstdlib>

namespace game {

namespace {

class StoryPictureTest : public test::GuiFixture
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

} // namespace

// The jungle's intro at Bastion's first line, in each language, drawn by the real renderer: the
// line has typed out in the band under his plate, with Ember dimmed on the left. Set OD_SHOT_DIR
// to a folder to keep the pictures (story_<language>.png).
TEST_F(StoryPictureTest, OneLineInEachLanguageTypesOutInTheBand)
{
    const auto measurer = engine::defaultTextMeasurer();
    const auto text = std::make_shared<engine::sdl::TextRasterizer>();
    engine::setDefaultTextMeasurer(text);
    app.screens.add("src.screenStory", newScreenStory);
    const double sg = app.scaleGraphics, W = app.W, H = app.H;

    for (const char* id : {"en", "ko", "jp", "ru"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(app.language.setLanguage(id));
        ScreenParams params;
        params.domain = "jungle";
        app.director.changeScene(app, &params, "src.screenStory");
        auto* story = dynamic_cast<screenStory*>(app.director.getCurrHandler());
        ASSERT_NE(story, nullptr);
        ASSERT_GE(story->lines.size(), 5u);
        while (story->step_i < 5) story->step();
        frames(200); // typed out, every slide and fade done
        ASSERT_FALSE(story->typing());
        EXPECT_EQ(story->dialogue->text(), get_txt(app.language, "kv27_intro_jungle_5"));
        EXPECT_EQ(story->nameText->text(), get_txt(app.language, "commander_name_h1"));

        engine::sdl::SurfaceTarget target(static_cast<int>(W), static_cast<int>(H));
        ASSERT_TRUE(target.valid());
        target.render(runtime.stage(), *text);
        if (const char* dir = std::getenv("OD_SHOT_DIR"))
            EXPECT_TRUE(target.savePng(std::filesystem::path(dir) / ("story_" + std::string(id) + ".png")));

        // White text on the dark band: count light pixels in the text box.
        int ink = 0;
        const int x0 = static_cast<int>(W / 2 - (W - 230 * sg) / 2),
                  x1 = static_cast<int>(W / 2 + (W - 230 * sg) / 2);
        for (int y = static_cast<int>(H - 86 * sg); y < static_cast<int>(H - 20 * sg); ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::sdl::Rgba p = target.pixel(x, y);
                ink += p.r > 200 && p.g > 200 && p.b > 200;
            }
        EXPECT_GT(ink, 1500) << "the line shows in the band";
        // The plate takes Bastion's colour (blue-grey), the dimmed Ember stands left of centre.
        const engine::sdl::Rgba plate =
            target.pixel(static_cast<int>(story->plate->x - story->plate->w / 2 + 2),
                         static_cast<int>(story->plate->y - 8 * sg));
        EXPECT_GT(plate.b, plate.r + 20);
        EXPECT_DOUBLE_EQ(story->portraits.at("l2").group->x, W / 2 - 200 * sg);
        EXPECT_DOUBLE_EQ(story->portraits.at("l2").group->alpha, 0.4);
    }
    engine::setDefaultTextMeasurer(measurer);
}

// Bastion's scene in Korean: the first picture with its paragraph, then after "next" the second
// picture (night) with the paragraph after the marker. OD_SHOT_DIR keeps scene_h1_<n>.png.
TEST_F(StoryPictureTest, SceneShowsItsPicturesWithTranslatedParagraphs)
{
    const auto measurer = engine::defaultTextMeasurer();
    const auto text = std::make_shared<engine::sdl::TextRasterizer>();
    engine::setDefaultTextMeasurer(text);
    app.screens.add("src.screenScene", newScreenScene);
    ASSERT_TRUE(app.language.setLanguage("ko"));
    const double sg = app.scaleGraphics, W = app.W, H = app.H;
    ScreenParams params;
    params.image_name = "scenes/h1_1";
    params.image_ext = ".png";
    params.utype = "h1";
    params.sid = "1";
    app.director.changeScene(app, &params, "src.screenScene");
    auto* scene = dynamic_cast<screenScene*>(app.director.getCurrHandler());
    ASSERT_NE(scene, nullptr);
    for (int picture = 1; picture <= 2; ++picture) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(scene->text->text(),
                  get_txt(app.language, picture == 1 ? "kv27_scene_h1_1_1" : "kv27_scene_h1_1_4"));
        EXPECT_EQ(scene->pictures->numChildren(), picture == 1 ? 2u : 3u)
            << "the backdrop and the pictures shown";
        frames(2);
        engine::sdl::SurfaceTarget target(static_cast<int>(W), static_cast<int>(H));
        ASSERT_TRUE(target.valid());
        target.render(runtime.stage(), *text);
        if (const char* dir = std::getenv("OD_SHOT_DIR"))
            EXPECT_TRUE(target.savePng(std::filesystem::path(dir) /
                                       ("scene_h1_" + std::to_string(picture) + ".png")));
        int ink = 0;
        for (int y = static_cast<int>(H - 68 * sg); y < static_cast<int>(H - 4 * sg); ++y)
            for (int x = static_cast<int>(W / 2 - 40 * sg - (W - 150 * sg) / 2); x < static_cast<int>(W / 2);
                 ++x) {
                const engine::sdl::Rgba p = target.pixel(x, y);
                ink += p.r > 200 && p.g > 200 && p.b > 200;
            }
        EXPECT_GT(ink, 800) << "the paragraph shows in the band";
        if (picture == 1) scene->step(); // past the second paragraph
        if (picture == 1) scene->step(); // the marker turns the picture
    }
    engine::setDefaultTextMeasurer(measurer);
}

} // namespace game
