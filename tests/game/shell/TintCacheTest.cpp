/*
 * Makes recoloured copies of pictures and sprite sheets and checks their pixels, file names, reuse
 * and removal. A copy's name holds the hue, the saturation and the source, so each combination is
 * a file of its own in the documents folder. As long as the worker is not started, the file is
 * there when the call returns; with the worker running, the copy is usable from memory first and
 * reaches the disk later. The last test covers map loading, which also looks in both the documents
 * and the resources.
 */
#include "game/shell/TintCache.h"

#include "engine/display/Image.h"
#include "engine/media/Capture.h"
#include "engine/media/Effects.h"
#include "game/lib/TintNames.h"
#include "game/lib/ombrelArt.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>
#include <thread>

using testsupport::at;
using testsupport::RGBA;

namespace fs = std::filesystem;

namespace {

class TintCacheTest : public testsupport::AppFixture
{
protected:
    // Reads the file from disk, past the app's image cache, so it checks what was really stored.
    // The result is null when the file cannot be loaded.
    std::shared_ptr<engine::PixelImage> saved(const std::string& name)
    {
        return engine::loadImageFile(documents / name);
    }
    // Counts everything directly in the folder, so a leftover temporary file raises the number.
    // Subfolders are not entered.
    std::size_t documentFiles()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(documents.path())) ++n;
        return n;
    }
};

TEST_F(TintCacheTest, RedThroughHue120IsGreenAndSaturationZeroIsGrey)
{
    writeImage(resources.path(), "image/flags/l2.png", 4, 3, {255, 0, 0, 255});
    ASSERT_TRUE(game::createImageShader(app, "image/flags/l2.png", 120, 1));
    // The name is hue, x, saturation, x, then the source path without its slashes:
    // image/flags/l2.png at 120 and 1 becomes 120x1ximageflagsl2.png.
    auto green = saved("120x1ximageflagsl2.png");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->width(), 4);
    EXPECT_EQ(green->height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(*green, x, y), (RGBA{0, 255, 0, 255})) << x << "," << y;

    // The source is the same red picture, but another saturation makes a second copy beside the
    // first, hence two files at the end.
    ASSERT_TRUE(game::createImageShader(app, "image/flags/l2.png", 120, 0));
    auto grey = saved("120x0ximageflagsl2.png");
    ASSERT_TRUE(grey);
    const RGBA g = at(*grey, 2, 1);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_GT(g[0], 100) << "the grey of green keeps its luminance";
    EXPECT_EQ(documentFiles(), 2u) << "no temporary file is left";
}

// Made in memory, the copy has exactly the pixels of the two passes through a PNG file (each pass
// rendered at its natural size, saved, loaded again), and is usable at once; the background writer
// then stores the same pixels.
TEST_F(TintCacheTest, CopyInMemoryEqualsTheTwoPassesThroughAFile)
{
    // Colours round the hue circle, partial alpha, and transparent pixels that still hold a colour.
    auto picture = std::make_shared<engine::PixelImage>(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            std::uint8_t* p = picture->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7), p[1] = static_cast<std::uint8_t>(y * 11);
            // The cast keeps the low byte. At x = 36, y = 22 blue is 792, stored as 24, and alpha
            // is 468 + 638 = 1106, stored as 82. Where x + y is a multiple of 5, alpha is 0 but
            // the colour stays.
            p[2] = static_cast<std::uint8_t>(x * y),
            p[3] = (x + y) % 5 ? static_cast<std::uint8_t>(x * 13 + y * 29) : 0;
        }
    ASSERT_TRUE(engine::savePng(*picture, resources / "image/test.png"));

    // Runs one effect through a PNG file. Each call loads its result before it returns, so the
    // next call may overwrite pass.png.
    const auto throughFile = [&](const std::shared_ptr<const engine::PixelImage>& source, const char* effect,
                                 const char* param, double value) {
        auto image = std::make_shared<engine::Image>(source);
        image->fillEffect = engine::makeEffect(effect, {{param, value}});
        EXPECT_TRUE(engine::captureToPng(*image, documents / "pass.png"));
        return std::shared_ptr<const engine::PixelImage>(engine::loadImageFile(documents / "pass.png"));
    };
    // Hue comes first and saturation works on its stored result. The order and the rounding to
    // whole bytes in between both affect the pixels, and the comparison below allows no
    // difference.
    const auto hued = throughFile(engine::loadImageFile(resources / "image/test.png"), "hue", "angle", 200);
    const auto reference = throughFile(hued, "saturate", "intensity", -0.7);
    // Removed so that the file count at the end sees only the copy.
    fs::remove(documents / "pass.png");

    // With the worker running, the copy is loaded below while its file may still be waiting to be
    // written.
    app.worker.start();
    ASSERT_TRUE(game::createImageShader(app, "image/test.png", 200, -0.7));
    const fs::path copy = documents / game::tintedImageName("image/test.png", 200, -0.7);
    const auto inMemory = app.imageFiles.load(copy);
    ASSERT_TRUE(inMemory);
    EXPECT_EQ(inMemory->data(), reference->data());
    EXPECT_FALSE(game::createImageShader(app, "image/test.png", 200, -0.7)) << "the copy exists in memory";
    // Waits for the background write; before this the file may be absent, and reading it would be
    // a race.
    app.worker.finish();
    const auto written = engine::loadImageFile(copy);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->data(), reference->data());
    EXPECT_EQ(documentFiles(), 1u) << "no temporary file is left";
}

TEST_F(TintCacheTest, SecondCallReturnsFalseAndWritesNothing)
{
    writeImage(resources.path(), "image/flags/l2.png", 2, 2, {255, 0, 0, 255});
    ASSERT_TRUE(game::createImageShader(app, "image/flags/l2.png", 0, -5));
    // The minus sign of the saturation becomes an underscore in the file name.
    const fs::path copy = documents / "0x_5ximageflagsl2.png";
    ASSERT_TRUE(fs::exists(copy));
    const auto written = fs::last_write_time(copy);
    // Leaves enough time that a second write would get a different time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(game::createImageShader(app, "image/flags/l2.png", 0, -5));
    EXPECT_EQ(fs::last_write_time(copy), written);
    // False covers both cases: the copy already exists, or there is no source to make it from.
    EXPECT_FALSE(game::createImageShader(app, "image/flags/missing.png", 0, -5)) << "no source";
    EXPECT_EQ(documentFiles(), 1u);
}

TEST_F(TintCacheTest, AtlasCopyFromResourcesOrTheDownloadedSheet)
{
    writeSheet("l2", "sprites2", frames("idle", 3), {255, 0, 0, 255});
    // The last argument leaves out the picture, so h3 has its frame data but no image in the
    // resources.
    writeSheet("h3", "sprites2", frames("idle", 2), {0, 0, 255, 255}, false);
    ASSERT_TRUE(game::add_decor(app, "l2", "sprites2", 1));
    ASSERT_TRUE(game::add_decor(app, "h3", "sprites2", 1));

    EXPECT_FALSE(game::createAtlasShader(app, "", 260, 1)) << "a side without a heavy army";
    EXPECT_FALSE(game::createAtlasShader(app, "boss9", 260, 1));
    writeSheet("h4", "sprites2", frames("idle", 2), {0, 0, 255, 255}, false);
    ASSERT_TRUE(game::add_decor(app, "h4", "sprites2", 1));
    EXPECT_FALSE(game::createAtlasShader(app, "h4", 260, 1)) << "no image anywhere";

    // Copies of sheets are named differently from those of images: sheet name, underscore, hue, x,
    // saturation, without the path.
    ASSERT_TRUE(game::createAtlasShader(app, "l2", 120, 1));
    EXPECT_TRUE(logs.contains("_createAtlasShader_filename:l2_120x1.png"));
    auto copy = saved("l2_120x1.png");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 3) << "the copy keeps the sheet's size, so its frames fit";
    EXPECT_EQ(at(*copy, 2, 0), (RGBA{0, 255, 0, 255}));

    // The downloaded copy of a sheet that is not in the resources.
    writeImage(documents.path(), "imagesprites2h3.png", 2, 1, {0, 0, 255, 255});
    // Links the sheet's resource path to the downloaded file, whose name is that path without
    // slashes. Without this entry h3 would have no image to copy, like h4 above.
    app.ombrel.images["image/sprites2/h3.png"] = {"ok", game::Folder::documents, "imagesprites2h3.png"};
    ASSERT_TRUE(game::createAtlasShader(app, "h3", 120, 1));
    EXPECT_EQ(at(*saved("h3_120x1.png"), 0, 0), (RGBA{255, 0, 0, 255}))
        << "blue turned by 120 degrees is red";

    // The registry now finds the copy that it missed before.
    engine::Group layer;
    // With no copy for hue 90 yet, the sprite still plays and the log names the missing file. That
    // miss must not be remembered once the copy has been made.
    EXPECT_TRUE(game::addGfxEx(app, layer, 0, 0, "l2", 1, game::Tint{90, 1})->isPlaying());
    EXPECT_TRUE(logs.contains("MISSING:l2_90x1.png"));
    ASSERT_TRUE(game::createAtlasShader(app, "l2", 90, 1));
    // The earlier MISSING line has to go, or the check after the next call would find it again.
    logs.clear();
    EXPECT_TRUE(game::addGfxEx(app, layer, 0, 0, "l2", 1, game::Tint{90, 1})->isPlaying());
    EXPECT_FALSE(logs.contains("MISSING:"));
}

TEST_F(TintCacheTest, LeastRecentlyUsedCopiesGoBeyondTheCap)
{
    writeImage(resources.path(), "image/a.png", 16, 16, {255, 0, 0, 255});
    // Larger files that are not tinted copies must neither be deleted nor use up the cap.
    writeText(documents / "save04.json", std::string(5000, 'x'));
    ASSERT_TRUE(game::createImageShader(app, "image/a.png", 10, 1));
    ASSERT_TRUE(game::createImageShader(app, "image/a.png", 20, 1));
    const auto oneCopy = fs::file_size(documents / "10x1ximagea.png");
    // Make the first copy the most recently used one.
    fs::last_write_time(documents / "20x1ximagea.png",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    // The file's write time serves as its time of last use. The copy for hue 10 was made first but
    // is now the newer one, so removal by order of creation would pick the wrong file.
    fs::last_write_time(documents / "10x1ximagea.png",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Room for two and a half copies: the third one goes over the cap, and removing a single old
    // copy is enough to get below it again.
    app.tintCacheMaxBytes = 2 * oneCopy + oneCopy / 2;
    ASSERT_TRUE(game::createImageShader(app, "image/a.png", 30, 1));
    EXPECT_FALSE(fs::exists(documents / "20x1ximagea.png")) << "the least recently used copy goes";
    EXPECT_TRUE(fs::exists(documents / "10x1ximagea.png"));
    EXPECT_TRUE(fs::exists(documents / "30x1ximagea.png")) << "the new copy stays";
    EXPECT_TRUE(fs::exists(documents / "save04.json")) << "only tinted copies are cache";
    // A deleted copy is made again on demand.
    EXPECT_TRUE(game::createImageShader(app, "image/a.png", 20, 1));
}

TEST_F(TintCacheTest, LoadMapObjPrefersTheDocumentsCopyThatDecodes)
{
    writeText(resources / "maps/map7.json", R"({"title": "resources"})");
    writeText(resources / "maps/map8.json", R"({"title": "resources 8"})");
    writeText(documents / "map7.json", R"({"title": "edited"})");
    // Cut off in the middle, so it does not parse and the resources copy must be used, although
    // the documents copy comes first.
    writeText(documents / "map8.json", R"({"title": )");
    EXPECT_EQ(game::loadMapObj(app, "map7").value()["title"], "edited");
    EXPECT_EQ(game::loadMapObj(app, "map8").value()["title"], "resources 8") << "a broken copy falls back";
    EXPECT_FALSE(game::loadMapObj(app, "map9"));
    EXPECT_FALSE(game::loadMapObj(app, "../save04"));
    EXPECT_FALSE(game::loadMapObj(app, "map1234"));
}

} // namespace
