// Masked layers through a GPU renderer (masked by blending, no pixels read back) and kept
// pictures of layers whose draws do not change.

#include "RendererPair.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "engine/display/Stage.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testsupport::worstDifference;

constexpr int kW = 160, kH = 120;

std::shared_ptr<engine::PixelImage> gradient(int w, int h)
{
    auto image = std::make_shared<engine::PixelImage>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = static_cast<std::uint8_t>(255 - x * 2);
            p[3] = static_cast<std::uint8_t>(x < w / 2 ? 255 : 140);
        }
    return image;
}

// Light to dark from left to right, fading out at the bottom.
std::shared_ptr<engine::PixelImage> maskPicture()
{
    auto mask = std::make_shared<engine::PixelImage>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = mask->pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - x * 30);
            p[3] = static_cast<std::uint8_t>(255 - y * 20);
        }
    return mask;
}

// Two masked groups over a backdrop: one upright, one turned and using the mask's alpha.
struct Scene
{
    engine::Stage stage;
    std::shared_ptr<engine::MaskedGroup> plain, turned;
    std::shared_ptr<engine::Rect> inner;

    Scene()
    {
        auto back = stage.add<engine::Rect>(kW, kH);
        back->x = kW / 2, back->y = kH / 2;
        back->setFillColor(0.2f, 0.4f, 0.6f);
        plain = stage.add<engine::MaskedGroup>();
        plain->x = 40, plain->y = 40;
        plain->setMask(maskPicture());
        plain->setProperty("maskScaleX", 5);
        plain->setProperty("maskScaleY", 6);
        plain->add<engine::Image>(gradient(50, 50));
        inner = plain->add<engine::Rect>(20, 20);
        inner->setFillColor(1, 1, 0, 0.5f);
        turned = stage.add<engine::MaskedGroup>();
        turned->x = 110, turned->y = 70;
        turned->rotation = 30;
        turned->setMask(maskPicture(), engine::MaskMode::alpha);
        turned->setProperty("maskScaleX", 6);
        turned->setProperty("maskScaleY", 5);
        // Plain colour past the mask's edges: only the mask decides what shows of it.
        turned->add<engine::Image>(testsupport::solid(80, 80, {250, 120, 30, 200}));
    }
};

std::vector<std::uint8_t> readBack(SDL_Renderer* renderer)
{
    return testsupport::readBack(renderer, kW, kH);
}

} // namespace

// The GPU's masking draws what the CPU's does, on the first frame and from kept pictures after.
TEST(LayerRenderTest, GpuMaskingDrawsWhatTheCpuMaskingDraws)
{
    Scene scene;
    engine::sdl::TextRasterizer text;
    std::vector<std::uint8_t> cpu;
    {
        testsupport::SoftwareTarget target(kW, kH);
        engine::sdl::SdlPainter painter(target.renderer, text);
        painter.renderFrame(scene.stage, {0, 0, 0, 1});
        cpu = readBack(target.renderer);
    }

    const testsupport::GpuWindow window(kW, kH);
    if (!window.renderer) GTEST_SKIP() << "no GPU renderer: " << SDL_GetError();
    SDL_Renderer* renderer = window.renderer;
    {
        engine::sdl::SdlPainter painter(renderer, text);
        for (int frame = 1; frame <= 3; ++frame) {
            painter.renderFrame(scene.stage, {0, 0, 0, 1});
            const std::vector<std::uint8_t> gpu = readBack(renderer);
            EXPECT_LE(worstDifference(cpu, gpu), 3) << "frame " << frame;
            SDL_RenderPresent(renderer);
        }
        scene.inner->setFillColor(0, 1, 1, 0.5f);
        painter.renderFrame(scene.stage, {0, 0, 0, 1});
        const std::vector<std::uint8_t> gpu = readBack(renderer);
        EXPECT_GT(worstDifference(cpu, gpu), 50) << "the changed rect shows, not the kept picture";
    }
}

// A layer is kept once drawn twice alike and shown from the picture while nothing changes; a
// change of a child, of the mask's place or of an image becoming ready shows at once.
TEST(LayerRenderTest, KeptLayersFollowTheirDraws)
{
    Scene scene;
    auto late = std::make_shared<engine::PixelImage>(10, 10, [](std::vector<std::uint8_t>& pixels) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255; // red
        return true;
    });
    auto lateImage = scene.plain->add<engine::Image>(late);
    lateImage->y = 10;
    engine::sdl::TextRasterizer text;
    testsupport::SoftwareTarget target(kW, kH);
    engine::sdl::SdlPainter painter(target.renderer, text);
    std::vector<std::shared_ptr<const engine::PixelImage>> handed;
    painter.prepareInBackground = [&](const std::shared_ptr<const engine::PixelImage>& image) {
        handed.push_back(image);
    };
    const auto frame = [&] {
        painter.renderFrame(scene.stage, {0, 0, 0, 1});
        return readBack(target.renderer);
    };
    const auto pixel = [](const std::vector<std::uint8_t>& p, int x, int y) {
        return testsupport::RGBA{p[(y * kW + x) * 4], p[(y * kW + x) * 4 + 1], p[(y * kW + x) * 4 + 2], 255};
    };

    const std::vector<std::uint8_t> first = frame();
    ASSERT_EQ(handed.size(), 1u) << "the deferred image went to the background";
    const std::size_t before = painter.imageTextureBytes();
    EXPECT_EQ(frame(), first);
    EXPECT_GT(painter.imageTextureBytes(), before) << "kept on the second alike frame";
    EXPECT_EQ(frame(), first) << "shown from the kept picture";

    late->prepare();
    const std::vector<std::uint8_t> ready = frame();
    EXPECT_GT(pixel(ready, 40, 50)[0], pixel(first, 40, 50)[0] + 30) << "the image shows once ready";
    frame();
    EXPECT_EQ(frame(), ready);

    scene.inner->setFillColor(0, 0, 1, 1);
    const std::vector<std::uint8_t> recoloured = frame();
    EXPECT_GT(pixel(recoloured, 40, 40)[2], pixel(ready, 40, 40)[2] + 30) << "the recoloured rect shows";
    EXPECT_LT(pixel(recoloured, 40, 40)[0], pixel(ready, 40, 40)[0] - 30);

    scene.plain->setProperty("maskX", 30); // the mask's box moves right, the children stay
    const std::vector<std::uint8_t> moved = frame();
    EXPECT_EQ(pixel(moved, 20, 40), pixel(moved, 5, 5)) << "uncovered: only the backdrop";
    EXPECT_NE(pixel(moved, 60, 40), pixel(moved, 5, 5)) << "newly covered";
}
