#include "SdlFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "engine/platform/sdl/CaptureTexts.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "tests/support/Pixels.h"

using engine::sdl::Rgba;

namespace {

bool is(Rgba p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

class ImageRenderTest : public SdlFixture
{
};

TEST_F(ImageRenderTest, ImagesDrawAtTheirPlaceScaleAndEffect)
{
    auto image = stage.add<engine::Image>(testsupport::solid(10, 10, {255, 0, 0, 255}));
    image->x = 50; // covers 40..60 x 20..40 at scale 2
    image->y = 30;
    image->xScale = image->yScale = 2;
    render();
    EXPECT_TRUE(is(at(41, 21), 255, 0, 0));
    EXPECT_TRUE(is(at(58, 38), 255, 0, 0));
    EXPECT_TRUE(is(at(38, 30), 0, 0, 0));
    EXPECT_TRUE(is(at(50, 42), 0, 0, 0));

    image->fillEffect = engine::makeEffect("hue", {{"angle", 120}});
    render();
    EXPECT_TRUE(is(at(50, 30), 0, 255, 0));

    image->fillEffect.reset();
    image->setFillColor(1, 1, 1);
    image->alpha = 0.5;
    render();
    EXPECT_TRUE(is(at(50, 30), 128, 0, 0));

    auto glow = stage.add<engine::Image>(testsupport::solid(4, 4, {0, 0, 255, 255}));
    glow->x = 50;
    glow->y = 30;
    glow->blendMode = engine::BlendMode::add;
    render();
    EXPECT_TRUE(is(at(50, 30), 128, 0, 255)) << "added over the half-red image";
}

TEST_F(ImageRenderTest, SpriteDrawsItsCurrentTrimmedFrame)
{
    auto pixels = std::make_shared<engine::PixelImage>(2, 1);
    pixels->pixel(0, 0)[0] = 255, pixels->pixel(0, 0)[3] = 255; // frame 1 red
    pixels->pixel(1, 0)[1] = 255, pixels->pixel(1, 0)[3] = 255; // frame 2 green
    // 1x1 frames inside 20x20 frames, at (15, 5), drawn 4 times as large.
    auto sheet = std::make_shared<engine::ImageSheet>(
        pixels, std::vector<engine::SheetFrame>{{0, 0, 1, 1, 15, 5, 20, 20}, {1, 0, 1, 1, 15, 5, 20, 20}});
    auto seq = std::make_shared<std::vector<engine::SpriteSequence>>(
        std::vector<engine::SpriteSequence>{{"blink", 1, 2, 80, 0}});
    auto sprite = stage.add<engine::Sprite>(sheet, seq);
    sprite->anchorX = sprite->anchorY = 0;
    sprite->x = 100;
    sprite->y = 100;
    sprite->xScale = sprite->yScale = 4;
    render();
    EXPECT_TRUE(is(at(162, 122), 255, 0, 0)) << "the frame's pixel at 100 + 4 * (15, 5)";
    EXPECT_TRUE(is(at(158, 122), 0, 0, 0));
    sprite->play();
    sprite->advance(40);
    render();
    EXPECT_TRUE(is(at(162, 122), 0, 255, 0));
}

TEST_F(ImageRenderTest, MaskedGroupShowsOnlyWhereTheMaskIsLight)
{
    auto mask = std::make_shared<engine::PixelImage>(2, 1);
    for (int k = 0; k < 4; ++k) mask->pixel(1, 0)[k] = 255; // right half white, left half transparent
    auto group = stage.add<engine::MaskedGroup>();
    group->x = 100;
    group->y = 100;
    group->setMask(mask);
    group->setProperty("maskScaleX", 20);
    group->setProperty("maskScaleY", 20); // 40 x 20 around (100, 100)
    auto rect = group->add<engine::Rect>(60, 60);
    rect->setFillColor(0, 1, 0);
    auto outside = stage.add<engine::Rect>(10, 10);
    outside->x = outside->y = 20;
    outside->setFillColor(1, 1, 1);
    render();
    EXPECT_TRUE(is(at(110, 100), 0, 255, 0));
    EXPECT_TRUE(is(at(90, 100), 0, 0, 0)) << "the transparent half hides the rect";
    EXPECT_TRUE(is(at(110, 115), 0, 0, 0)) << "below the mask picture";
    EXPECT_TRUE(is(at(20, 20), 255, 255, 255)) << "drawing goes on outside the layer";
}

TEST_F(ImageRenderTest, CapturesDrawTextsWithThePlatformFonts)
{
    engine::Group panel;
    auto label = panel.add<engine::Text>("Hive 42", "", 24);
    label->setMeasurer(std::shared_ptr<engine::TextMeasurer>(text.get(), [](engine::TextMeasurer*) {}));
    auto lit = [&] {
        auto pixels = engine::captureObject(panel);
        int n = 0;
        for (int y = 0; pixels && y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x) n += pixels->pixel(x, y)[3] > 0;
        return n;
    };
    EXPECT_EQ(lit(), 0) << "without a text source texts are left out";
    engine::sdl::useRasterizerForCaptures(*text);
    const int glyphs = lit();
    engine::sdl::stopUsingRasterizerForCaptures();
    EXPECT_GT(glyphs, 100);
}

TEST(SdlPainterImageTest, TexturesAreCountedAndDroppedWithTheirImages)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        engine::sdl::TextRasterizer text;
        engine::sdl::SdlPainter painter(renderer, text, 2);
        engine::Stage stage;
        auto a = stage.add<engine::Image>(testsupport::solid(8, 8, {1, 2, 3, 255}));
        auto b = stage.add<engine::Image>(testsupport::solid(4, 2, {1, 2, 3, 255}));
        painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), (8 * 8 + 4 * 2) * 4u);
        painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), (8 * 8 + 4 * 2) * 4u) << "one texture per image";
        a->removeSelf();
        a.reset();
        painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), 4 * 2 * 4u) << "the texture goes with its image";
        b->isVisible = false;
        for (int i = 0; i < 4; ++i) painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), 0u) << "unused textures age out";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
