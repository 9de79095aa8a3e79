/*
 * Exercises picture loading through game::newImage and game::checkSprite, the state both share in
 * app.ombrel, and a few helpers for files, sprites and hover effects. Pictures are looked for in
 * the resources and documents folders before they are requested from a local HTTP server that
 * serves a temporary folder. A download advances only while app.http is polled, so tests start a
 * request, look at the pending state, then poll until app.ombrel.loading drops to the expected
 * count. The images map is keyed by the path as it was requested, while downloaded copies are
 * stored under the flattened url id.
 */
#include "game/lib/ombrel.h"

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/profile/Saves.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One row of the table. The name becomes part of the test's name, so googletest needs it unique
// and made of letters, digits or underscores.
struct UrlIdCase
{
    const char* name;
    const char* path;
    const char* id;
};

class UrlIdTest : public testing::TestWithParam<UrlIdCase>
{
};

TEST_P(UrlIdTest, FlatLowerCaseFileName)
{
    EXPECT_EQ(game::Ombrel::get_url_id(GetParam().path), GetParam().id);
}

// The first two rows give the same id: blanks, slashes, hyphens and underscores drop out and
// capitals turn small. Dots stay in "l5.png", but the leading "../../" shrinks to a single dot, so
// the result names a plain file and no parent folder.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlIdTest,
    testing::Values(UrlIdCase{"Plain", "image/sprites2/l5.png", "imagesprites2l5.png"},
                    UrlIdCase{"IgnoredCharactersAndCase", "Image/ Sprites-2/L_5.PNG", "imagesprites2l5.png"},
                    UrlIdCase{"MapPicture", "maps/map12_front.png", "mapsmap12front.png"},
                    UrlIdCase{"NoClimbingOut", "../../etc/passwd", ".etcpasswd"},
                    UrlIdCase{"OnlyPlainCharacters", "a?b*c:\\d.png", "abcd.png"}),
    [](const auto& info) { return std::string(info.param.name); });

class OmbrelTest : public testsupport::AppFixture
{
protected:
    // A test that needs another asset address overwrites app.ombrel.url in its own body, after
    // this has run.
    void SetUp() override { app.ombrel.url = server.base(); }
    // Drives the HTTP client by hand until done() holds. A failed ASSERT leaves only this helper,
    // so the test body still goes on to its own checks.
    void pollUntil(const std::function<bool()>& done)
    {
        ASSERT_TRUE(testsupport::pollUntil([&] { app.http.poll(); }, done))
            << "the download did not end in time";
    }
    // A holder group starts empty and gets its picture as a child, so the child count tells
    // whether a picture has arrived.
    static std::size_t images(const engine::Group& g) { return g.numChildren(); }

    // Must be declared before the server, which takes its path on construction and is destroyed
    // first.
    testsupport::TempDir served;
    testsupport::LocalHttpServer server{served.path()};
};

TEST_F(OmbrelTest, LoadFileGivesNoneForMissingOrEmptyFiles)
{
    writeText(documents / "empty.txt", "");
    writeText(documents / "save.json", "{}");
    writeText(resources / "maps/en/story.txt", "line");
    EXPECT_FALSE(game::loadFile(app, "missing.txt"));
    EXPECT_FALSE(game::loadFile(app, "empty.txt"));
    // value_or turns a missing result into an empty string, so a failed load shows up as a plain
    // mismatch.
    EXPECT_EQ(game::loadFile(app, "save.json").value_or(""), "{}");
    EXPECT_FALSE(game::loadFile(app, "maps/en/story.txt")) << "the documents folder by default";
    EXPECT_EQ(game::loadFile(app, "maps/en/story.txt", game::Folder::resources).value_or(""), "line");
}

TEST_F(OmbrelTest, SaveFileLogsAndNeverLeavesAPartialFile)
{
    game::saveFile(app, "settings.json", "old content");
    EXPECT_TRUE(logs.contains("Saving(settings.json): ok!"));

    // By default this signal ends the process when a write passes the size limit. Once it is
    // ignored, the write fails with an error that saveFile can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise the
    // soft one again afterwards.
    rlimit small = old;
    small.rlim_cur = 4; // writes fail after the first bytes, as on a full disk
    ::setrlimit(RLIMIT_FSIZE, &small);
    // These 25 bytes cannot fit under the 4 byte limit, so the 11 bytes of the first save must
    // survive. The limit covers the whole process and is lifted again before the checks.
    game::saveFile(app, "settings.json", "a much longer new content");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_TRUE(logs.contains("Saving(settings.json): fail!"));
    EXPECT_EQ(game::loadFile(app, "settings.json").value_or(""), "old content");
    // One file is settings.json itself; a temporary file abandoned by the failed save would make
    // it two.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(documents.path())) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST_F(OmbrelTest, NewImageFromResourcesThenDocumentsWithoutDownloading)
{
    // The two pictures differ in size, 3 by 2 and 5 by 4, so the width of the child tells which
    // file was loaded. The documents copy lies flat in its folder under the url id.
    writeImage(resources.path(), "image/leaders/l1.png", 3, 2, {255, 0, 0, 255});
    writeImage(documents.path(), "imageleadersh1.png", 5, 4, {0, 255, 0, 255});
    engine::Group screen;
    auto a = game::newImage(app, screen, "image/leaders/l1.png");
    auto b = game::newImage(app, screen, "image/leaders/h1.png");
    ASSERT_EQ(images(*a), 1u);
    ASSERT_EQ(images(*b), 1u);
    EXPECT_EQ(a->parent(), &screen);
    EXPECT_EQ(a->child(0)->width(), 3);
    EXPECT_EQ(b->child(0)->width(), 5);
    // The entry's path is relative to its dir: the requested path in the resources folder, but the
    // flattened id in the documents folder.
    EXPECT_EQ(app.ombrel.images["image/leaders/l1.png"].dir, game::Folder::resources);
    EXPECT_EQ(app.ombrel.images["image/leaders/l1.png"].path, "image/leaders/l1.png");
    EXPECT_EQ(app.ombrel.images["image/leaders/h1.png"].dir, game::Folder::documents);
    EXPECT_EQ(app.ombrel.images["image/leaders/h1.png"].path, "imageleadersh1.png");
    // Nothing was polled, so both pictures were found and inserted within the newImage calls
    // themselves.
    EXPECT_EQ(app.ombrel.loading, 0);
    EXPECT_EQ(app.http.inFlight(), 0u);
}

// "star.png" and "star_.png" share a url id (the file name of a downloaded copy) but are two
// pictures: the domain screen's earned and unearned stars.
TEST_F(OmbrelTest, NamesSharingAUrlIdAreTwoPictures)
{
    writeImage(resources.path(), "image/ico/star.png", 2, 2, {255, 200, 0, 255});
    writeImage(resources.path(), "image/ico/star_.png", 3, 3, {128, 128, 128, 255});
    engine::Group screen;
    // The first round reads the files, the second meets entries that already exist. Were the
    // entries keyed by url id, both names would map to "imageicostar.png" and one star would show
    // the other's width.
    for (const char* round : {"loaded", "cached"}) {
        auto gold = game::newImage(app, screen, "image/ico/star.png");
        auto grey = game::newImage(app, screen, "image/ico/star_.png");
        ASSERT_EQ(images(*gold), 1u) << round;
        ASSERT_EQ(images(*grey), 1u) << round;
        EXPECT_EQ(gold->child(0)->width(), 2) << round;
        EXPECT_EQ(grey->child(0)->width(), 3) << round;
    }
}

TEST_F(OmbrelTest, DownloadFillsOnlyTheFirstHolderAndLaterRequestsAtOnce)
{
    writeImage(served.path(), "image/leaders/l2_happy.png", 7, 3, {0, 0, 255, 255});
    engine::Group screen;
    auto first = game::newImage(app, screen, "image/leaders/l2_happy.png");
    auto second = game::newImage(app, screen, "image/Leaders/L2-happy.png"); // same url id
    // Each spelling gets its own entry, although the two share one download; when it ends, both
    // entries must change to "ok".
    EXPECT_EQ(app.ombrel.images["image/leaders/l2_happy.png"].st, "loading");
    EXPECT_EQ(app.ombrel.images["image/Leaders/L2-happy.png"].st, "loading");
    EXPECT_EQ(app.ombrel.loading, 1) << "one url id, one download";
    pollUntil([&] { return app.ombrel.loading == 0; });
    EXPECT_EQ(images(*first), 1u);
    EXPECT_EQ(images(*second), 0u) << "a request during the download stays empty";
    EXPECT_TRUE(logs.contains("loaded: imageleadersl2happy.png"));
    EXPECT_EQ(app.ombrel.images["image/leaders/l2_happy.png"].st, "ok");
    EXPECT_EQ(app.ombrel.images["image/Leaders/L2-happy.png"].st, "ok") << "the one file serves both";
    EXPECT_TRUE(fs::exists(documents / "imageleadersl2happy.png"));
    // The copy is now in the documents folder, so this holder is filled before newImage returns,
    // with no polling.
    auto third = game::newImage(app, screen, "image/leaders/l2_happy.png");
    ASSERT_EQ(images(*third), 1u);
    EXPECT_EQ(third->child(0)->width(), 7);
}

TEST_F(OmbrelTest, TheAssetAddressComesFromTheSettingsFile)
{
    // With the fixture's address cleared, the download can succeed only if loadSettingsFile takes
    // the address from the file written next.
    app.ombrel.url.clear();
    // The inner braces hold a key and its value, which the JSON library turns into an object with
    // one field.
    writeText(documents / "settings.json", nlohmann::json{{"asset_url", server.base()}}.dump());
    game::loadSettingsFile(app);
    writeImage(served.path(), "maps/map5.png", 6, 2, {1, 2, 3, 255});
    engine::Group screen;
    auto holder = game::newImage(app, screen, "maps/map5.png");
    pollUntil([&] { return app.ombrel.loading == 0; });
    EXPECT_TRUE(logs.contains("loaded: mapsmap5.png"));
    ASSERT_EQ(images(*holder), 1u);
    EXPECT_EQ(holder->child(0)->width(), 6);
}

TEST_F(OmbrelTest, DownloadEndingAfterItsHolderWasRemovedIsRecordedAndShownNextTime)
{
    writeImage(served.path(), "maps/map3.png", 4, 4, {9, 9, 9, 255});
    auto screen = std::make_shared<engine::Group>();
    auto holder = game::newImage(app, *screen, "maps/map3.png");
    // The screen is taken away and the test's pointer to the holder dropped before the first poll,
    // so the download has to end without a holder to fill.
    screen->removeSelf();
    holder.reset();
    pollUntil([&] { return app.ombrel.loading == 0; });
    EXPECT_EQ(app.ombrel.images["maps/map3.png"].st, "ok");
    engine::Group next;
    EXPECT_EQ(images(*game::newImage(app, next, "maps/map3.png")), 1u);
}

TEST_F(OmbrelTest, FailedDownloadsAreRecordedOnceAndNeverRetried)
{
    writeText(served / "image/fake.png", "not an image");
    struct Case
    {
        const char* name;
        std::string url;
        const char* path;
    };
    // The four ways to fail are an error status, a body that does not decode as a picture, a port
    // nobody listens on, and an empty address. Each row uses its own path, because recorded
    // outcomes stay in app.ombrel for the whole loop.
    const std::vector<Case> cases{
        {"NotFound", server.base(), "image/missing.png"},
        {"NotAnImage", server.base(), "image/fake.png"},
        {"Refused", "http://127.0.0.1:" + std::to_string(testsupport::freePort()) + "/", "image/refused.png"},
        {"NoAddressSet", "", "image/none.png"}};
    for (const Case& c : cases) {
        app.ombrel.url = c.url;
        engine::Group screen;
        auto holder = game::newImage(app, screen, c.path);
        pollUntil([&] { return app.ombrel.loading == 0; });
        const std::string id = game::Ombrel::get_url_id(c.path);
        EXPECT_EQ(app.ombrel.images[c.path].st, "error") << c.name;
        // The log gathers lines over all rows, so the count is taken for this row's id alone.
        EXPECT_EQ(logs.count("error(" + id + "): "), 1u) << c.name;
        EXPECT_EQ(images(*holder), 0u) << c.name;
        EXPECT_EQ(app.ombrel.loadingmax, 0) << c.name;
        // Asks again for a path already recorded as failed. A new request would show in inFlight
        // at once, since nothing is polled between the two lines.
        game::newImage(app, screen, c.path);
        EXPECT_EQ(app.http.inFlight(), 0u) << c.name << ": retried";
        EXPECT_FALSE(fs::exists(documents / id)) << c.name;
    }
    EXPECT_TRUE(logs.contains("error(imagemissing.png): HTTP status 404"));
}

class CheckSpriteTest : public OmbrelTest
{
protected:
    // Registers sheets that have no picture yet, the state checkSprite works on; each test then
    // places the picture where it wants it found.
    void registerSheets(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids) {
            writeSheet(id, "sprites2", frames("idle", 2), {255, 0, 0, 255}, false);
            ASSERT_TRUE(game::add_decor(app, id, "sprites2", 1));
        }
    }
};

TEST_F(CheckSpriteTest, DoesNothingForAbsentUnknownOrBuiltSheets)
{
    registerSheets({"l1"});
    writeImage(resources.path(), "image/sprites2/l1.png", 2, 1, {1, 2, 3, 255});
    game::checkSprite(app, "");
    game::checkSprite(app, "cyclope140");
    EXPECT_TRUE(app.ombrel.images.empty());
    game::checkSprite(app, "l1");
    ASSERT_TRUE(app.game_art.links["l1"]->image);
    EXPECT_EQ(app.ombrel.images["image/sprites2/l1.png"].dir, game::Folder::resources);
    // Emptying the map makes a repeated lookup visible: if checkSprite looked for the picture
    // again, an entry would come back.
    app.ombrel.images.clear();
    game::checkSprite(app, "l1");
    EXPECT_TRUE(app.ombrel.images.empty()) << "an already built sheet is left alone";
    EXPECT_EQ(app.http.inFlight(), 0u);
}

TEST_F(CheckSpriteTest, CheckedSpritesCountsThroughABatch)
{
    registerSheets({"l3", "l4", "l5"});
    writeImage(served.path(), "image/sprites2/l3.png", 2, 1, {255, 0, 0, 255});
    // l4 and l5 are pipes: the server's read of each waits until the test opens its other end.
    for (const char* id : {"l4", "l5"})
        ASSERT_EQ(::mkfifo((served / ("image/sprites2/" + std::string(id) + ".png")).c_str(), 0600), 0);
    auto release = [&](const char* id) {
        const fs::path pipe = served / ("image/sprites2/" + std::string(id) + ".png");
        int fd = -1;
        // Opening a pipe for writing without blocking fails until some process has it open for
        // reading. Success therefore means that the server has reached this file, and closing at
        // once ends its read with no bytes.
        pollUntil([&] { return (fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
        ::close(fd); // an empty body: no image
    };
    auto counts = [&] {
        const auto c = app.ombrel.checkedSprites();
        return std::tuple{c.loading, c.done, c.total};
    };

    EXPECT_EQ(counts(), std::tuple(false, 0, 0));
    for (const char* id : {"l3", "l4", "l5"}) game::checkSprite(app, id);
    EXPECT_EQ(counts(), std::tuple(true, 0, 3));
    // Only l3 can finish here, as the other two reads hang on their pipes. Three were requested
    // and two are pending, so one counts as done.
    pollUntil([&] { return app.ombrel.loading == 2; });
    EXPECT_EQ(counts(), std::tuple(true, 1, 3));
    EXPECT_TRUE(app.game_art.links["l3"]->image);
    // An empty body is a failed download, yet it still counts as done: the figures go from 1 of 3
    // to 2 of 3.
    release("l4");
    pollUntil([&] { return app.ombrel.loading == 1; });
    EXPECT_EQ(counts(), std::tuple(true, 2, 3));
    release("l5");
    pollUntil([&] { return app.ombrel.loading == 0; });
    // The end of the last download resets the batch, so the result is 0 of 0 and not 3 of 3.
    EXPECT_EQ(counts(), std::tuple(false, 0, 0));
    EXPECT_EQ(app.ombrel.images["image/sprites2/l5.png"].st, "error");
    EXPECT_FALSE(app.game_art.links["l5"]->image);
}

TEST_F(CheckSpriteTest, FindsADownloadedCopyOfAnEarlierRun)
{
    registerSheets({"h2"});
    // The name is the url id of "image/sprites2/h2.png". Nothing lies in the served folder, so the
    // picture can come only from this copy.
    writeImage(documents.path(), "imagesprites2h2.png", 2, 1, {5, 5, 5, 255});
    game::checkSprite(app, "h2");
    EXPECT_TRUE(app.game_art.links["h2"]->image);
    EXPECT_EQ(app.ombrel.images["image/sprites2/h2.png"].dir, game::Folder::documents);
    EXPECT_EQ(app.http.inFlight(), 0u);
}

TEST(SpriteLoopTest, RestartsTheSpriteUntilItIsRemoved)
{
    // Time stands still until the test advances this clock, and rt.step() then handles one frame,
    // so the run does not depend on real time.
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt(clock);
    engine::SpriteAnimator animator;
    animator.attach(rt);
    auto seq = std::make_shared<std::vector<engine::SpriteSequence>>(
        std::vector<engine::SpriteSequence>{{"open", 1, 2, 80, 1}});
    auto sprite = rt.stage().add<engine::Sprite>(nullptr, seq);
    animator.track(sprite);
    sprite->play();
    game::spriteLoop(rt, sprite);
    int restarts = 0;
    for (int i = 0; i < 12; ++i) {
        clock->advance(engine::kFrameMs);
        rt.step();
        restarts += sprite->frame() == 1 ? 1 : 0;
        EXPECT_TRUE(sprite->isPlaying()) << "frame " << i;
    }
    EXPECT_GT(restarts, 2);
    sprite->removeSelf();
    // Pauses by hand after the removal. A loop that was still alive would start the sprite again
    // in the next step.
    sprite->pause();
    clock->advance(engine::kFrameMs);
    rt.step();
    EXPECT_FALSE(sprite->isPlaying()) << "the loop ended with its sprite";
}

TEST(OverOutBrightnessTest, BrightensTheFillOrTheDirectChildren)
{
    // Any type with these two callbacks will do as a button, so the test needs no real widget.
    struct Button
    {
        std::function<void()> onOver, onOut;
    } button;
    auto group = std::make_shared<engine::Group>();
    auto rect = group->add<engine::Rect>(4, 4);
    // A grandchild of the group, there to show that the effect stops at direct children.
    auto deep = group->add<engine::Group>()->add<engine::Rect>(4, 4);
    game::addOverOutBrightness(button, group);
    button.onOver();
    ASSERT_TRUE(rect->fillEffect);
    EXPECT_EQ(rect->fillEffect->name, "brightness");
    EXPECT_EQ(rect->fillEffect->params.at("intensity"), 0.1);
    EXPECT_FALSE(deep->fillEffect);
    button.onOut();
    EXPECT_FALSE(rect->fillEffect);

    // The second call replaces both handlers, and this time the target is a shape with a fill of
    // its own.
    game::addOverOutBrightness(button, rect);
    button.onOver();
    EXPECT_TRUE(rect->fillEffect);
    // The group holds the rect as a child, so both pointers must go before the target is
    // destroyed.
    rect.reset();
    group.reset();
    button.onOut(); // the target is gone: nothing happens
}

} // namespace
