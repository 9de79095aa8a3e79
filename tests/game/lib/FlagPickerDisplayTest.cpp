/*
 * Drives the language picker through the real language object: showList builds the flags, touches
 * go in through the runtime, and the results are read from the display tree, the hint bar, the
 * current language and the settings file. Fades need time, so the tests step frames between a
 * touch and the check of an alpha value. Other tests close the picker in awkward moments, such as
 * inside its own callback or after its parent has gone. The last one renders to a surface and
 * compares pixels.
 */
#include "game/lib/FlagPickerDisplay.h"

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/files/AtomicFile.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "tests/game/lib/OverlayValues.h"
#include "tests/game/support/AppFixture.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cstdlib>

namespace {

using engine::TouchPhase;

const char* const kOrder[] = {"en", "ko", "jp", "ru"};

// The language object as the start-up builds it, with the real language files and flag art,
// a hint bar, and pickers drawn on the fixture's runtime.
class FlagPickerDisplayTest : public game::test::AppFixture
{
protected:
    FlagPickerDisplayTest()
    {
        app.xml.resourcesDir = app.resourcesDir;
        app.language.init(app.xml, {app.resourcesDir, app.documentsDir, false});
        app.language.setDefLangFiles("", std::nullopt);
        for (const char* id : kOrder) app.language.add_lang_xml(id);
        // The bar is made before the language settings are loaded, because resetHintBar
        // dereferences app.hints when it is called.
        app.hints = std::make_unique<game::HintBar>(runtime, nullptr, values.settings());
        app.language.resetHintBar = [this] { app.hints->reset(); };
        app.language.newPickerDisplay = [this](game::FlagPicker& picker) {
            return game::newFlagPickerDisplay(app, picker);
        };
        // Loaded after the languages are registered and the callbacks set; "en" is the language
        // the tests start from.
        app.language.loadSettings("en");
    }

    // The cast is to a reference, so a view of another type throws std::bad_cast instead of giving
    // a null pointer. The picker must still have its view.
    static game::FlagPickerDisplay& display(const game::FlagPicker& picker)
    {
        return dynamic_cast<game::FlagPickerDisplay&>(*picker.view());
    }
    std::string saved() const
    {
        return engine::readWholeFile(documents / "lang.settings").value_or("<none>");
    }
    bool hintShows(const std::string& text) const
    {
        return app.hints->shown() && app.hints->tfHint->text() == text;
    }
    // The division is cut to whole frames and one is added, so at least ms milliseconds pass and a
    // fade of that length has ended.
    void waitMs(double ms) { frames(static_cast<int>(ms / engine::kFrameMs) + 1); }

    OverlayValues values;
};

TEST_F(FlagPickerDisplayTest, ShowsOneFlagPerLanguageInOrderAtItsPlace)
{
    // The arguments are the first flag's x and y, the step in x and y, the scale and a callback.
    // Flag 3 therefore lands at (100 + 3 * 200, 300 + 3 * 10) = (700, 330).
    const auto picker = app.language.showList(100, 300, 200, 10, 2, {});
    const auto group = picker->group();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->parent(), &runtime.stage());
    const game::FlagPickerDisplay& shown = display(*picker);
    ASSERT_EQ(shown.items()->numChildren(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kOrder[i]);
        const auto flag = std::dynamic_pointer_cast<engine::Group>(shown.items()->child(i));
        ASSERT_TRUE(flag);
        EXPECT_DOUBLE_EQ(flag->x, 100 + 200.0 * i);
        EXPECT_DOUBLE_EQ(flag->y, 300 + 10.0 * i);

        const auto& holder = shown.image(i);
        ASSERT_EQ(holder->numChildren(), 1u) << "the flag art is in the resources";
        const auto* image = dynamic_cast<const engine::Image*>(holder->child(0).get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixels(), app.imageFiles.load(app.resourcesDir / (std::string("gfx/langs/lang_") +
                                                                           kOrder[i] + ".png")));
        EXPECT_DOUBLE_EQ(holder->xScale, 1);
        EXPECT_DOUBLE_EQ(holder->yScale, 1);

        const auto& light = shown.highlight(i);
        EXPECT_EQ(light->parent(), flag.get());
        EXPECT_GT(flag->indexOf(light.get()), flag->indexOf(holder.get())) << "the highlight lies above";
        // With additive blending the highlight brightens the art below it, and at alpha 0 it adds
        // nothing until a touch raises it.
        EXPECT_EQ(light->blendMode, engine::BlendMode::add);
        EXPECT_EQ(light->alpha, 0);
        // Both bounds are in stage coordinates, so equal sizes show that the highlight is scaled
        // like the art.
        const engine::Bounds lit = light->contentBounds(), art = image->contentBounds();
        EXPECT_DOUBLE_EQ(lit.width(), art.width());
        EXPECT_DOUBLE_EQ(lit.height(), art.height());
    }
}

TEST_F(FlagPickerDisplayTest, TouchOnAFlagSelectsItsLanguageAndTheHighlightFades)
{
    int acts = 0;
    // The menu places the picker inside its own, shifted group.
    auto screen = runtime.stage().add<engine::Group>();
    screen->x = 200;
    screen->y = 100;
    // At scale 4 each flag's picture reaches beyond the hit radius around its centre.
    const auto picker = app.language.showList(50, 40, 90, 0, 4, [&] { ++acts; });
    screen->insert(picker->group());
    picker->group()->x = 10;
    picker->group()->y = 20;
    const auto& ko = display(*picker).highlight(1);
    const auto& ru = display(*picker).highlight(3);
    // The positions add up the offsets of the screen, the picker group and the list, then the
    // flag's step: koX = 350, ruX = 530 and flagY = 160. A hit test that ignored the parents'
    // shift would miss these points.
    const double koX = 200 + 10 + 50 + 90, ruX = 200 + 10 + 50 + 270, flagY = 100 + 20 + 40;
    // Removing the file first means that the content read after the release was written by that
    // release.
    std::filesystem::remove(documents / "lang.settings");

    // On the flag's picture but 30 units from its centre: outside the hit radius.
    runtime.touch(TouchPhase::began, ruX + 30, flagY);
    runtime.touch(TouchPhase::ended, ruX + 30, flagY);
    // 300 ms is longer than the 180 ms rise, so a highlight started by mistake would be visible by
    // now.
    waitMs(300);
    EXPECT_EQ(app.language.current_id, "en");
    EXPECT_FALSE(app.hints->shown());
    EXPECT_EQ(ru->alpha, 0);

    // Hover over Korean, then slide off it while still on its picture.
    runtime.touch(TouchPhase::began, koX, flagY + 10);
    EXPECT_TRUE(hintShows("Korean"));
    waitMs(200);
    EXPECT_DOUBLE_EQ(ko->alpha, 0.3);
    // Sliding out of the radius drops the hint at once, but the highlight needs its 280 ms fall,
    // hence the wait before its alpha is checked.
    runtime.touch(TouchPhase::moved, koX + 30, flagY);
    EXPECT_FALSE(app.hints->shown());
    waitMs(300);
    EXPECT_DOUBLE_EQ(ko->alpha, 0);
    // Cancelling ends this touch without choosing a language, so the next one starts afresh.
    runtime.touch(TouchPhase::cancelled, koX + 30, flagY);

    // The offset (20, -10) is about 22.4 units from the centre and still hits, while 30 units did
    // not, even at scale 4.
    runtime.touch(TouchPhase::began, ruX + 20, flagY - 10);
    EXPECT_TRUE(hintShows("Russian"));
    // Two frames catch the fade part of the way; the full 180 ms afterwards bring it to its end
    // value.
    frames(2);
    EXPECT_GT(ru->alpha, 0);
    EXPECT_LT(ru->alpha, 0.3) << "the highlight rises over 180 ms";
    waitMs(180);
    EXPECT_DOUBLE_EQ(ru->alpha, 0.3);

    runtime.touch(TouchPhase::ended, ruX + 20, flagY - 10);
    EXPECT_EQ(app.language.current_id, "ru");
    EXPECT_EQ(saved(), R"({"current_id":"ru"})");
    // The callback has run once in the whole test, so neither the missed touch nor the cancelled
    // one reached it.
    EXPECT_EQ(acts, 1);
    EXPECT_FALSE(app.hints->shown()) << "the language switch drops the hint";
    frames(3);
    EXPECT_GT(ru->alpha, 0);
    EXPECT_LT(ru->alpha, 0.3) << "the highlight falls over 280 ms";
    waitMs(280);
    EXPECT_DOUBLE_EQ(ru->alpha, 0);
}

TEST_F(FlagPickerDisplayTest, ClosingRemovesTheGroupAndItsListener)
{
    const std::size_t runtimeListeners = runtime.listenerCount();
    const std::size_t stageChildren = runtime.stage().numChildren();
    const auto picker = app.language.showList(100, 100, 90, 0, 1, {});
    // Holding the group keeps the object alive after the picker closes, so its removed state and
    // listeners can still be read.
    const auto group = picker->group();
    ASSERT_TRUE(group->hasTouchListeners());

    // A release whose callback rebuilds the menu, and so the picker, while the touch is handled.
    std::shared_ptr<game::FlagPicker> rebuilt;
    // The release at x = 190, the second flag (100 + 90), switches to Korean and runs this
    // callback. The old group is then taken down while its own touch handler is still on the call
    // stack, so the handler must not rely on the picker being open afterwards.
    app.language.act = [&] { rebuilt = app.language.showList(100, 100, 90, 0, 1, {}); };
    runtime.touch(TouchPhase::began, 190, 100);
    runtime.touch(TouchPhase::ended, 190, 100);
    EXPECT_EQ(app.language.current_id, "ko");
    EXPECT_TRUE(group->removed());
    EXPECT_FALSE(group->hasTouchListeners());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->group()->parent(), &runtime.stage());
    EXPECT_EQ(runtime.stage().numChildren(), stageChildren + 1) << "only the new picker is shown";

    const auto last = rebuilt->group();
    app.language.closeList();
    EXPECT_TRUE(last->removed());
    EXPECT_FALSE(last->hasTouchListeners());
    EXPECT_EQ(runtime.stage().numChildren(), stageChildren);
    EXPECT_EQ(runtime.listenerCount(), runtimeListeners);
    // The press started a highlight on a group that was then removed; its transition must run out
    // and not stay in the runtime's list.
    frames(10);
    EXPECT_EQ(runtime.transitions().count(), 0u) << "the fades of removed highlights end";

    runtime.touch(TouchPhase::began, 280, 100); // where "jp" stood
    runtime.touch(TouchPhase::ended, 280, 100);
    EXPECT_EQ(app.language.current_id, "ko");
}

TEST_F(FlagPickerDisplayTest, PickerGoneWithItsScreenClosesQuietly)
{
    auto screen = runtime.stage().add<engine::Group>();
    const auto picker = app.language.showList(100, 100, 90, 0, 1, {});
    screen->insert(picker->group());
    // Removing the screen takes the picker's group with it while the language object still counts
    // the list as open. closeList then has to cope with a group that is already gone.
    screen->removeSelf();
    runtime.touch(TouchPhase::began, 100, 100);
    runtime.touch(TouchPhase::ended, 100, 100);
    app.language.closeList();
    EXPECT_FALSE(app.language._open);
    EXPECT_TRUE(picker->isRemoved());
    EXPECT_EQ(app.language.current_id, "en");
}

class FlagPickerPictureTest : public FlagPickerDisplayTest
{
protected:
    // SDL_ttf must be initialised before a font is opened, so this runs once ahead of the suite's
    // tests and is undone after the last.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// Adds the three colour channels and leaves out alpha. Different sums prove different colours, but
// equal sums do not prove equal ones.
int brightness(const engine::sdl::Rgba& p)
{
    return p.r + p.g + p.b;
}

// The menu's row of flags, Russian hovered. Set OD_SHOT to a file name to keep the picture.
TEST_F(FlagPickerPictureTest, DrawsTheFlagsTheHighlightAndTheHint)
{
    const auto measurer = engine::defaultTextMeasurer();
    const auto text = std::make_shared<engine::sdl::TextRasterizer>();
    // Set before the picker is built, so that texts are measured by the same rasterizer that draws
    // them. The former measurer is put back at the end.
    engine::setDefaultTextMeasurer(text);
    engine::sdl::TextRasterizer& rasterizer = *text;
    engine::sdl::SurfaceTarget target(runtime.width(), runtime.height());
    ASSERT_TRUE(target.valid());
    const auto picker = app.language.showList(340, 360, 200, 0, 2, {});
    // A red of 0.2 becomes 0.2 * 255 = 51 in the picture, the value checked below.
    const auto grey = engine::Color{0.2f, 0.2f, 0.25f, 1};

    // This first picture, taken before the touch, is the baseline for the later comparisons. The
    // flags stand at x = 340, 540, 740 and 940.
    target.render(runtime.stage(), rasterizer, grey);
    const engine::sdl::Rgba background = target.pixel(440, 360); // between two flags
    EXPECT_EQ(background.r, 51);
    // Each flag's picture is painted.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(brightness(target.pixel(340 + 200 * i, 350)), brightness(background));
    const engine::sdl::Rgba blueBefore = target.pixel(940, 360); // the Russian flag's blue band
    EXPECT_GT(blueBefore.b, blueBefore.r + 80);
    const engine::sdl::Rgba japanBefore = target.pixel(740, 360);

    runtime.touch(TouchPhase::began, 940, 360);
    waitMs(200);
    target.render(runtime.stage(), rasterizer, grey);
    const engine::sdl::Rgba blueAfter = target.pixel(940, 360);
    // Adding white at 0.3 raises a channel by 0.3 * 255 = 76.5; the tolerance of 8 absorbs
    // rounding.
    EXPECT_NEAR(blueAfter.r, blueBefore.r + 0.3 * 255, 8) << "the additive highlight at 0.3";
    EXPECT_NEAR(blueAfter.g, blueBefore.g + 0.3 * 255, 8);
    EXPECT_EQ(brightness(target.pixel(740, 360)), brightness(japanBefore))
        << "the other flags stay as they were";
    // Counts bright pixels in a window 200 wide and 40 high at the bottom edge, where the hint is
    // drawn. Each comparison adds 0 or 1.
    int hintInk = 0;
    for (int y = runtime.height() - 40; y < runtime.height(); ++y)
        for (int x = 540; x < 740; ++x) hintInk += target.pixel(x, y).r > 200;
    EXPECT_GT(hintInk, 100) << "the hint shows the language's name";
    if (const char* keep = std::getenv("OD_SHOT")) {
        EXPECT_TRUE(target.savePng(keep));
    }
    engine::setDefaultTextMeasurer(measurer);
}

} // namespace
