// Blend modes in a real window: the GPU renderer shows what the software renderer (the headless
// screenshots) shows, on the same frame.

#include "RendererPair.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Stage.h"
#include "engine/media/ImageFiles.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GpuWindow;
using testsupport::readBack;
using testsupport::SoftwareTarget;
using testsupport::worstDifference;

constexpr int kW = 240, kH = 160;

// The battle's ambient glows over a coloured ground: the shipped soft disc tinted yellow at 0.2
// (steam) and green at 0.4 (magnet particles), both screen-blended, and a screen-blended rect at
// 0.5.
struct GlowScene
{
    engine::Stage stage;
    std::shared_ptr<engine::Image> steam, magnet;

    explicit GlowScene(const std::shared_ptr<const engine::PixelImage>& disc)
    {
        auto ground = stage.add<engine::Image>(testsupport::solid(kW, kH, {70, 110, 60, 255}));
        ground->x = kW / 2, ground->y = kH / 2;
        steam = glow(disc, 64, 70, {1, 1, 0}, 0.2);
        magnet = glow(disc, 176, 70, {0, 1, 0}, 0.4);
        auto patch = stage.add<engine::Rect>(40, 30);
        patch->x = 120, patch->y = 135;
        patch->setFillColor(0.8f, 0.3f, 0.3f);
        patch->alpha = 0.5;
        patch->blendMode = engine::BlendMode::screen;
    }
    std::shared_ptr<engine::Image> glow(const std::shared_ptr<const engine::PixelImage>& disc, double x,
                                        double y, engine::Color colour, double alpha)
    {
        auto image = stage.add<engine::Image>(disc);
        image->x = x, image->y = y;
        image->setFillColor(colour.r, colour.g, colour.b);
        image->alpha = alpha;
        image->blendMode = engine::BlendMode::screen;
        return image;
    }
};

int at(const std::vector<std::uint8_t>& p, int x, int y, int channel)
{
    return p[(static_cast<std::size_t>(y) * kW + x) * 4 + channel];
}

} // namespace

TEST(GpuBlendRenderTest, ScreenBlendingTakesThePicturesOpacityAsTheSoftwareRendererDoes)
{
    engine::ImageFiles files;
    const auto disc = files.load(std::filesystem::path(OD_RESOURCES) / "image/masks/round.png");
    ASSERT_TRUE(disc) << "the shipped glow picture";
    GlowScene scene(disc);
    engine::sdl::TextRasterizer text;
    std::vector<std::uint8_t> cpu;
    {
        SoftwareTarget target(kW, kH);
        engine::sdl::SdlPainter painter(target.renderer, text);
        painter.renderFrame(scene.stage, {0, 0, 0, 1});
        cpu = readBack(target.renderer, kW, kH);
    }
    // The steam's centre: screen of yellow at 0.2 over (70, 110, 60) lifts red and green a little.
    EXPECT_NEAR(at(cpu, 64, 70, 0), 70 + 0.2 * (255 - 70), 3);
    EXPECT_NEAR(at(cpu, 64, 70, 2), 60, 1) << "yellow adds no blue";

    const GpuWindow window(kW, kH);
    if (!window.renderer) GTEST_SKIP() << "no GPU renderer: " << SDL_GetError();
    engine::sdl::SdlPainter painter(window.renderer, text);
    painter.renderFrame(scene.stage, {0, 0, 0, 1});
    const std::vector<std::uint8_t> gpu = readBack(window.renderer, kW, kH);
    EXPECT_LE(worstDifference(cpu, gpu), 3)
        << "steam centre on the GPU: " << at(gpu, 64, 70, 0) << " " << at(gpu, 64, 70, 1) << " "
        << at(gpu, 64, 70, 2) << ", corner of its picture: " << at(gpu, 64 - 60, 70 - 60, 0);
}
