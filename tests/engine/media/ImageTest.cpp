/*
 * Checks pictures from file to screen: saving and loading PNGs, the cache of loaded files, capture
 * of display objects into pixels, masks and blend modes. Expected pixels follow from one layout
 * rule: objects are centred on their x, y, so a 4x2 image covers -2 to 2 across and -1 to 1 down.
 * A capture shifts the object's box so that its top left corner becomes pixel (0, 0). Files go
 * into temporary folders, and failures show as null or empty results, some with a log line.
 */
#include "engine/display/Image.h"

#include "engine/Log.h"
#include "engine/display/Group.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "engine/media/ImageFiles.h"
#include "engine/media/PixelPainter.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using testsupport::at;
using testsupport::RGBA;
using testsupport::solid;

namespace {

TEST(PixelImageTest, PngRoundTripAndUnusableFiles)
{
    testsupport::TempDir dir;
    auto image = solid(3, 2, {10, 20, 30, 40});
    // A different value in the last pixel shows that rows and columns keep their places, which a
    // flat picture could not.
    image->pixel(2, 1)[0] = 250;
    // The folder sub does not exist yet, so saving has to create it. The check below makes sure
    // that no temporary file stays beside the finished one.
    ASSERT_TRUE(engine::savePng(*image, dir / "sub/a.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "sub/a.png.tmp"));
    auto back = engine::loadImageFile(dir / "sub/a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(at(*back, 0, 0), (RGBA{10, 20, 30, 40}));
    EXPECT_EQ(at(*back, 2, 1)[0], 250);
    // An id belongs to one image object, not to its content, so a reloaded copy gets another.
    EXPECT_NE(back->id(), image->id());

    std::ofstream(dir / "broken.png") << "not a picture";
    EXPECT_EQ(engine::loadImageFile(dir / "broken.png"), nullptr);
    EXPECT_EQ(engine::loadImageFile(dir / "missing.png"), nullptr);
    EXPECT_EQ(engine::loadImageFile(dir.path()), nullptr) << "a folder is no image";
}

// The order matters: the first load must come before the file exists, so that there is a miss to
// remember. Only forget makes the cache look at the disk again.
TEST(ImageFilesTest, DecodesOnceRemembersMissesAndForgets)
{
    testsupport::TempDir dir;
    engine::ImageFiles files;
    EXPECT_EQ(files.load(dir / "late.png"), nullptr);
    ASSERT_TRUE(engine::savePng(*solid(1, 1, {1, 2, 3, 255}), dir / "late.png"));
    EXPECT_EQ(files.load(dir / "late.png"), nullptr) << "the miss is remembered";
    files.forget(dir / "late.png");
    auto first = files.load(dir / "late.png");
    ASSERT_TRUE(first);
    // Both spellings of the path must lead to the same entry, and the equal pointer proves that
    // nothing was decoded twice.
    EXPECT_EQ(files.load(dir / "./late.png"), first);
}

// The captured object's own place, scale and rotation are left out, while its fill effect is
// applied: red turned by 120 degrees comes out green.
TEST(CaptureTest, DrawsAtNaturalSizeWhateverThePlaceScaleAndRotation)
{
    auto group = std::make_shared<engine::Group>();
    auto image = group->add<engine::Image>(solid(6, 4, {255, 0, 0, 255}));
    image->x = -5000; // far off the screen
    image->xScale = 3;
    image->rotation = 30;
    image->fillEffect = engine::makeEffect("hue", {{"angle", 120}});
    auto pixels = engine::captureObject(*image);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 6);
    EXPECT_EQ(pixels->height(), 4);
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {3, 2}})
        EXPECT_EQ(at(*pixels, x, y), (RGBA{0, 255, 0, 255}));

    // A group keeps its children's places: a rect drawn over half of an image.
    auto both = std::make_shared<engine::Group>();
    both->add<engine::Image>(solid(4, 2, {0, 0, 255, 255}));
    auto rect = both->add<engine::Rect>(2, 2);
    // The rect spans 0 to 2 and the image -2 to 2, so white covers columns 2 and 3 and blue stays
    // in columns 0 and 1.
    rect->x = 1;
    rect->setFillColor(1, 1, 1);
    auto shot = engine::captureObject(*both);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 4);
    EXPECT_EQ(at(*shot, 0, 0), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(at(*shot, 3, 1), (RGBA{255, 255, 255, 255}));

    // Children keep their scale and turn: a 2x1 image doubled and turned upright.
    auto turned = std::make_shared<engine::Group>();
    auto bar = turned->add<engine::Image>(solid(2, 1, {255, 255, 0, 255}));
    // The 2x1 image grows to 4x2 and the quarter turn makes it 2 wide and 4 high. Unlike the
    // captured object itself, its children do keep their transforms.
    bar->xScale = bar->yScale = 2;
    bar->rotation = 90;
    auto upright = engine::captureObject(*turned);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->width(), 2);
    EXPECT_EQ(upright->height(), 4);
    EXPECT_EQ(at(*upright, 0, 0), (RGBA{255, 255, 0, 255}));
    EXPECT_EQ(at(*upright, 1, 3), (RGBA{255, 255, 0, 255}));

    EXPECT_EQ(engine::captureObject(engine::Group()), nullptr) << "nothing to capture";
}

TEST(CaptureTest, ShapesTakeTheColourEffectsOnTheirFill)
{
    engine::Rect rect(2, 2);
    rect.setFillColor(1, 0, 0);
    rect.fillEffect = engine::makeEffect("hue", {{"angle", 240}});
    EXPECT_EQ(at(*engine::captureObject(rect), 1, 1), (RGBA{0, 0, 255, 255}));
    rect.setFillColor(0.2f, 0.2f, 0.2f);
    rect.fillEffect = engine::makeEffect("brightness", {{"intensity", 0.5}});
    // The fill 0.2 plus 0.5 is 0.7, and 0.7 * 255 = 178.5 rounds to 179. In the wipe case below,
    // 0.2 * 255 = 51 comes through unchanged and opaque.
    EXPECT_EQ(at(*engine::captureObject(rect), 0, 0), (RGBA{179, 179, 179, 255}));
    rect.fillEffect = engine::makeEffect("radialWipe", {{"progress", 1}});
    EXPECT_EQ(at(*engine::captureObject(rect), 0, 0), (RGBA{51, 51, 51, 255})) << "wipes leave shapes alone";
}

TEST(ImageTest, MaskScalesAlphaByLuminanceAndStaysCentred)
{
    // Mask 2x1: left black, right white; scaled 2x it covers a 4x2 image, halves left/right.
    auto mask = std::make_shared<engine::PixelImage>(2, 1);
    for (int k = 0; k < 3; ++k) mask->pixel(1, 0)[k] = 255;
    // Both mask pixels are opaque, so the left half hides the image through its black colour and
    // not through its alpha.
    mask->pixel(0, 0)[3] = mask->pixel(1, 0)[3] = 255;
    auto image = std::make_shared<engine::Image>(solid(4, 2, {0, 255, 0, 255}));
    image->setMask(mask);
    ASSERT_TRUE(image->setProperty("maskScaleX", 2));
    image->setProperty("maskScaleY", 2);
    auto shown = image->shown();
    EXPECT_EQ(at(*shown, 0, 0)[3], 0);
    EXPECT_EQ(at(*shown, 3, 1)[3], 255);
    // The mask now covers columns 2 to 5: its black half lies on columns 2 and 3, and columns 0
    // and 1 are outside it. Nothing of the image is left to see.
    image->setProperty("maskX", 2); // the white half moves out to the right
    shown = image->shown();
    EXPECT_EQ(at(*shown, 1, 0)[3], 0);
    EXPECT_EQ(at(*shown, 3, 0)[3], 0) << "the black half now covers the right side";
    image->setProperty("maskX", 0);
    // At its own width of 2 the centred mask reaches only columns 1 and 2, so column 0 lies
    // outside.
    image->setProperty("maskScaleX", 1);
    shown = image->shown();
    EXPECT_EQ(at(*shown, 0, 0)[3], 0) << "outside the mask picture nothing shows";
}

// The mask is centred on the group's origin and scaled to 4x2, just the size of the rect. Black
// falls on columns 0 and 1 and white on columns 2 and 3, where the blue image lies over the red
// rect.
TEST(MaskedGroupTest, MaskCoversTheChildrenFromTheGroupsOrigin)
{
    auto mask = std::make_shared<engine::PixelImage>(2, 1);
    for (int k = 0; k < 4; ++k) mask->pixel(1, 0)[k] = 255;
    mask->pixel(0, 0)[3] = 255;
    engine::Group root;
    auto group = root.add<engine::MaskedGroup>();
    auto rect = group->add<engine::Rect>(4, 2);
    rect->setFillColor(1, 0, 0);
    auto image = group->add<engine::Image>(solid(2, 2, {0, 0, 255, 255}));
    image->x = 1;
    group->setMask(mask);
    group->setProperty("maskScaleX", 2);
    group->setProperty("maskScaleY", 2);
    auto shot = engine::captureObject(*group);
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(*shot, 0, 0)[3], 0) << "under the black half";
    EXPECT_EQ(at(*shot, 2, 1), (RGBA{0, 0, 255, 255})) << "under the white half, the image on top";
    EXPECT_EQ(at(*shot, 3, 0), (RGBA{0, 0, 255, 255}));
    // The mask now spans -3 to 1 in group units. White lies on columns 1 and 2, so the red rect
    // shows in column 1, and column 3 is past the mask's edge.
    ASSERT_TRUE(group->setProperty("maskX", -1));
    shot = engine::captureObject(*group);
    EXPECT_EQ(at(*shot, 1, 0), (RGBA{255, 0, 0, 255})) << "the mask moved left by one unit";
    EXPECT_EQ(at(*shot, 3, 0)[3], 0) << "past the mask picture";
}

// A deferred image knows its size from the PNG header and decodes on its first pixel read, to the
// pixels an eager load gives; files that are no PNG load at once, and a PNG broken after its header
// was read stays transparent with a log line.
TEST(PixelImageTest, DeferredLoadTakesTheHeaderSizeAndDecodesOnFirstRead)
{
    testsupport::TempDir dir;
    auto image = solid(5, 3, {10, 20, 30, 40});
    image->pixel(4, 2)[1] = 222;
    ASSERT_TRUE(engine::savePng(*image, dir / "a.png"));
    auto later = engine::loadImageFileDeferred(dir / "a.png");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->prepared());
    EXPECT_EQ(later->width(), 5);
    EXPECT_EQ(later->height(), 3);
    // 5 * 3 * 4 bytes, worked out from the header's size rather than from decoded pixels.
    EXPECT_EQ(later->bytes(), 60u);
    EXPECT_EQ(at(*later, 4, 2), (RGBA{10, 222, 30, 40}));
    EXPECT_TRUE(later->prepared());
    EXPECT_EQ(later->data(), engine::loadImageFile(dir / "a.png")->data());

    std::ofstream(dir / "broken.png") << "not a picture";
    EXPECT_EQ(engine::loadImageFileDeferred(dir / "broken.png"), nullptr);
    EXPECT_EQ(engine::loadImageFileDeferred(dir / "missing.png"), nullptr);

    auto changed = engine::loadImageFileDeferred(dir / "a.png");
    // The PNG signature and header chunk take 33 bytes, so a cut at 40 leaves the size readable
    // and ruins the pixel data. The cut must come after the deferred load and before the first
    // pixel read.
    std::filesystem::resize_file(dir / "a.png", 40); // the header stays, the pixels are cut off
    // Must be in place before the read below, since that is when the decoding fails and the line
    // is logged.
    engine::LogCapture log;
    EXPECT_EQ(at(*changed, 0, 0), (RGBA{0, 0, 0, 0}));
    EXPECT_TRUE(log.contains("drawn empty"));

    engine::ImageFiles files;
    files.deferDecoding = true;
    // A second file is needed because a.png has just been cut short.
    ASSERT_TRUE(engine::savePng(*image, dir / "b.png"));
    EXPECT_FALSE(files.load(dir / "b.png")->prepared());
}

// The fast encoder keeps every byte, the colour of transparent pixels included.
TEST(PixelImageTest, FastPngEncodingIsLossless)
{
    // The pattern wraps at 256, so colours and alphas vary over the picture. Pixel (15, 0) gets
    // alpha 768, stored as 0, with red 465, stored as 209: an encoder that cleared the colour of
    // transparent pixels would be caught.
    auto image = std::make_shared<engine::PixelImage>(17, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            for (int k = 0; k < 4; ++k)
                image->pixel(x, y)[k] = static_cast<std::uint8_t>(x * 31 + y * 57 + k * 101);
    const std::string png = engine::encodePngFast(*image);
    ASSERT_FALSE(png.empty());
    testsupport::TempDir dir;
    // Binary mode keeps line ending bytes as they are. The unnamed stream closes at the end of
    // this statement, so the file is complete before it is loaded.
    std::ofstream(dir / "fast.png", std::ios::binary) << png;
    const auto back = engine::loadImageFile(dir / "fast.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data(), image->data());
    const engine::LogCapture logs;
    EXPECT_TRUE(engine::encodePngFast(engine::PixelImage(1'000'001, 1)).empty())
        << "wider than libpng writes";
    EXPECT_EQ(logs.count("PNG encoding failed"), 1u);
}

// The lambda paints one opaque red pixel over an opaque grey of 128, with a white tint that
// changes nothing. For add, red is 128 + 255 held at 255 while the other channels keep 128.
// Multiply leaves 128 where the source is full and 0 where it is empty. Overlay gives 1 - 2 * 127
// / 255 for the empty channels, which is stored as 1.
TEST(PixelPainterTest, BlendModesAndImageTint)
{
    auto run = [](engine::BlendMode mode) {
        engine::PixelImage target(1, 1);
        for (int k = 0; k < 4; ++k) target.pixel(0, 0)[k] = k == 3 ? 255 : 128;
        engine::PixelPainter painter(target);
        std::shared_ptr<const engine::PixelImage> src = solid(1, 1, {255, 0, 0, 255});
        engine::ImageQuad quad{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        painter.drawImage(src, {0, 0, 1, 1}, quad, engine::Color{1, 1, 1, 1}, mode);
        return at(target, 0, 0);
    };
    EXPECT_EQ(run(engine::BlendMode::normal), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(run(engine::BlendMode::add), (RGBA{255, 128, 128, 255}));
    EXPECT_EQ(run(engine::BlendMode::multiply), (RGBA{128, 0, 0, 255}));
    EXPECT_EQ(run(engine::BlendMode::screen), (RGBA{255, 128, 128, 255}));
    EXPECT_EQ(run(engine::BlendMode::overlay), (RGBA{255, 1, 1, 255}))
        << "over a light pixel: 1 - 2(1-s)(1-d)";

    auto image = std::make_shared<engine::Image>(solid(2, 2, {255, 255, 255, 255}));
    image->setFillColor(0.5f, 1, 0);
    image->alpha = 0.5;
    engine::PixelImage target(2, 2);
    // The centred 2x2 image starts at (-1, -1), so that point has to be the painter's origin for
    // it to fill the target.
    engine::PixelPainter painter(target, {-1, -1});
    image->render(painter, engine::Affine{}, 1);
    // The tint gives 0.5 * 255, rounded to 128, and the image's alpha does the same for the last
    // channel. Colour is stored without being multiplied by alpha, or green would be 128 too.
    EXPECT_EQ(at(target, 0, 0), (RGBA{128, 255, 0, 128}));
}

} // namespace
