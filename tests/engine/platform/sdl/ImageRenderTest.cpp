/*
 * Renders small scenes with known pixels and probes points just inside and just outside the edges
 * that geometry predicts, for images, sprite frames and masked groups, and counts the pixels of
 * captured text. The last two tests leave the fixture and build their own SDL surface, renderer
 * and painter: one compares the painter's fast paths with its plain path byte by byte, the other
 * follows the bytes held in image textures. In both, the painter lives in an inner block, because
 * its textures must be gone before the renderer that made them is destroyed.
 */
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

// Adds nothing to the fixture; it gives these tests their own suite name.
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

    // The effect has to go first, or the half-transparent image below would still be green.
    image->fillEffect.reset();
    image->setFillColor(1, 1, 1);
    image->alpha = 0.5;
    render();
    EXPECT_TRUE(is(at(50, 30), 128, 0, 0));

    auto glow = stage.add<engine::Image>(testsupport::solid(4, 4, {0, 0, 255, 255}));
    glow->x = 50;
    glow->y = 30;
    // Blue only, so adding it leaves the red at 128 and brings blue to 255; normal blending would
    // have replaced the red.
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
    // Two frames share 80 ms, so each lasts 40 ms and advance(40) below lands on the start of the
    // second.
    auto seq = std::make_shared<std::vector<engine::SpriteSequence>>(
        std::vector<engine::SpriteSequence>{{"blink", 1, 2, 80, 0}});
    auto sprite = stage.add<engine::Sprite>(sheet, seq);
    // With the anchor at the corner, the frame's one pixel covers 160..164 x 120..124, so x = 162
    // is inside it and x = 158 lies in the trimmed margin.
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
    // Larger than the mask: the rect covers 70..130 both ways while the mask covers 80..120 x
    // 90..110, so what is missing from the picture was cut by the mask.
    auto rect = group->add<engine::Rect>(60, 60);
    rect->setFillColor(0, 1, 0);
    // Added after the group, so it is drawn once the masked layer is finished and shows that
    // drawing is back on the screen.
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
    // Counts the pixels with nonzero alpha in a capture of the panel; a null capture counts as 0.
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
    // The source is shared beyond this test, so it is withdrawn before the fixture's rasterizer is
    // destroyed.
    engine::sdl::stopUsingRasterizerForCaptures();
    EXPECT_GT(glyphs, 100);
}

// The software renderer's fast paths (scaled copies made once, opaque images copied unblended)
// draw what the plain textured quads draw, within a small tolerance for SDL's blending rounding.
TEST(SdlPainterImageTest, FastPathsDrawWhatThePlainPathDraws)
{
    const auto gradient = [](int w, int h, bool opaque) {
        auto image = std::make_shared<engine::PixelImage>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = image->pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 5), p[1] = static_cast<std::uint8_t>(y * 3);
                p[2] = static_cast<std::uint8_t>((x ^ y) * 7);
                // Blocks of 4 x 4 pixels step through alpha 0, 85, 170 and 255, so clear, partly
                // covered and solid areas meet at sharp edges.
                p[3] = opaque ? 255 : static_cast<std::uint8_t>(((x / 4 + y / 4) % 4) * 85);
            }
        return image;
    };
    engine::Stage stage;
    auto world = stage.add<engine::Group>();
    world->xScale = world->yScale = 0.625; // the battle world in a 1280 x 720 window
    // 512 x 384 at scale 0.625 is 320 x 240, so this picture fills the whole surface.
    auto back = world->add<engine::Image>(gradient(512, 384, true));
    back->x = 256, back->y = 192;
    auto front = world->add<engine::Image>(gradient(300, 200, false));
    // Falls between pixels: 260.4 * 0.625 = 162.75, so the rounding of places is compared too.
    front->x = 260.4, front->y = 190.7;
    auto faded = world->add<engine::Image>(gradient(64, 64, true));
    faded->x = 100, faded->y = 300;
    faded->alpha = 0.5;
    faded->setFillColor(1, 0.5f, 0.25f);
    auto left = world->add<engine::Image>(gradient(50, 40, false));
    left->x = 400, left->y = 300;
    left->xScale = -1; // facing left
    auto big = stage.add<engine::Image>(gradient(40, 30, false));
    big->x = 60, big->y = 40;
    big->xScale = big->yScale = 1.7;

    const auto render = [&](bool fast, std::size_t& textureBytes) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        engine::sdl::TextRasterizer text;
        std::vector<std::uint8_t> pixels;
        {
            engine::sdl::SdlPainter painter(renderer, text);
            painter.fastPaths = fast;
            painter.renderFrame(stage, {0.1f, 0.2f, 0.3f, 1});
            // SDL may queue draw commands; without the flush the surface could be read before they
            // are carried out.
            SDL_RenderFlush(renderer);
            textureBytes = painter.imageTextureBytes();
            const auto* data = static_cast<const std::uint8_t*>(surface->pixels);
            pixels.assign(data, data + surface->pitch * surface->h);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return pixels;
    };
    std::size_t plainBytes = 0, fastBytes = 0;
    const std::vector<std::uint8_t> plain = render(false, plainBytes), fast = render(true, fastBytes);
    EXPECT_GT(fastBytes, plainBytes) << "the fast paths drew from scaled copies";
    ASSERT_EQ(plain.size(), fast.size());
    int worst = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) worst = std::max(worst, std::abs(plain[i] - fast[i]));
    EXPECT_LE(worst, 4) << "channels differ by SDL's blending rounding at most";
    // Below y = 210 only the opaque picture shows: copied unblended, it is exact.
    const std::size_t rowBytes = 320 * 4;
    EXPECT_TRUE(std::equal(plain.begin() + 210 * rowBytes, plain.end(), fast.begin() + 210 * rowBytes));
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
        // Four bytes a pixel: (64 + 8) * 4 = 288.
        EXPECT_EQ(painter.imageTextureBytes(), (8 * 8 + 4 * 2) * 4u);
        painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), (8 * 8 + 4 * 2) * 4u) << "one texture per image";
        a->removeSelf();
        // The stage's hold and this one must both go, since the image lives as long as someone
        // shares it.
        a.reset();
        painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), 4 * 2 * 4u) << "the texture goes with its image";
        // This image stays alive on the stage, so its texture can only go by being left undrawn,
        // not by the image's end.
        b->isVisible = false;
        for (int i = 0; i < 4; ++i) painter.renderFrame(stage, {0, 0, 0, 1});
        EXPECT_EQ(painter.imageTextureBytes(), 0u) << "unused textures age out";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
