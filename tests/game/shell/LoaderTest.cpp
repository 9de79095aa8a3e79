/*
 * Starts the game and steps it frame by frame to check what the loader has done after a known
 * number of frames. Options and files are set before startGame, since the loading steps read them.
 * Ten frames bring the text to 100 percent, the next one reports the loader as finished, and the
 * menu is built within 17 more, behind a fade. The map scan is the exception: it is called
 * directly, without starting the game.
 */
#include "game/shell/loader/Loader.h"

#include "engine/files/AtomicFile.h"
#include "game/shell/startup/Startup.h"
#include "support/AppFixture.h"

namespace game {

namespace {

class LoaderTest : public test::AppFixture
{
protected:
    LoaderTest()
    {
        resources = documents / "resources";
        // Points the app at a folder the tests fill themselves, so the map scan finds only the
        // files a test has written there.
        app.resourcesDir = resources;
        app.screens.add("src.screenMenu", [this](App&, const ScreenParams*) {
            ++menus;
            auto screen = std::make_shared<ScreenObj>();
            screen->name = "menu";
            return screen;
        });
    }

    // The domain goes into the JSON text unescaped, so it must be a plain word. A failed ASSERT
    // leaves only this helper; the calling test runs on with the failure recorded.
    void writeMap(const std::filesystem::path& folder, int n, const std::string& domain)
    {
        ASSERT_TRUE(engine::writeFileAtomic(folder / ("map" + std::to_string(n) + ".json"),
                                            R"({"domain": ")" + domain + R"(", "nodes": []})"));
    }

    std::filesystem::path resources;
    // Counts how often the menu factory ran, that is, how many menus were built, not whether one
    // is showing.
    int menus = 0;
};

} // namespace

TEST_F(LoaderTest, OneStepPerFrameWithRisingPercentagesThenTheMenuWithSoundsOnOrOff)
{
    // Both passes need an App and a Runtime of their own, because a second startGame on the same
    // App does nothing. The clock is shared, so it is advanced by hand before each step.
    for (const bool sfx : {true, false}) {
        SCOPED_TRACE(sfx ? "sounds on" : "sounds off");
        engine::Runtime rt{clock};
        App fresh;
        fresh.documentsDir = documents;
        fresh.resourcesDir = OD_RESOURCES; // the real sounds
        fresh.runtime = &rt;
        fresh.headless = true;
        fresh.screens = app.screens;
        fresh.options.options_sfx = sfx;
        engine::LogCapture log;
        startGame(fresh);
        ASSERT_TRUE(fresh.loader);
        std::vector<std::string> texts;
        std::vector<std::size_t> sounds;
        for (int frame = 0; frame < 10; ++frame) {
            clock->advance(engine::kFrameMs);
            rt.step();
            texts.push_back(fresh.loader->progressText());
            sounds.push_back(fresh.sfx->entryCount());
        }
        const std::string loading = get_txt(fresh.language, "loading") + ": ";
        // After step n the text shows (n + 1) / 11 as a percentage, rounded down: step 1 gives
        // 2/11 = 18.18, shown as 18, and step 5 gives 6/11 = 54.5, shown as 54. Step 10 reaches
        // 11/11.
        const char* expected[] = {"18", "27", "36", "45", "54", "63", "72", "81", "90", "100"};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(texts[i], loading + expected[i] + "%") << "after step " << i + 1;
        if (sfx)
            EXPECT_GT(sounds[1], 0u) << "the first two steps load the sounds and the music";
        else
            EXPECT_EQ(sounds[9], 0u) << "with sounds off the first two steps load nothing but still count";
        EXPECT_FALSE(fresh.loader->finished());
        EXPECT_FALSE(log.contains("mainHandler:game loaded in "));
        // The copied factories still count in this fixture, so the second pass starts with the
        // first pass's menu already counted. Only the difference tells whether this pass built
        // one.
        const int menusBefore = menus;
        for (int frame = 0; frame < 1 + 17; ++frame) {
            clock->advance(engine::kFrameMs);
            rt.step();
            if (frame == 0) {
                EXPECT_TRUE(fresh.loader->finished());
                EXPECT_TRUE(log.contains("mainHandler:game loaded in "));
            }
        }
        EXPECT_EQ(menus, menusBefore + 1) << "the last step fades to the registered menu";
        EXPECT_EQ(fresh.director.getCurrHandler()->name, "menu");
        stopGame(fresh);
    }
}

TEST_F(LoaderTest, TheEditorBuildOpensTheBattleWithoutParamsAndLoadsNoProfile)
{
    std::vector<bool> hadParams;
    app.screens.add("src.screenGame", [&](App&, const ScreenParams* params) {
        hadParams.push_back(params != nullptr);
        auto screen = std::make_shared<ScreenObj>();
        screen->name = "game";
        return screen;
    });
    // A profile with 1 gold lies ready, so reading it by mistake would show up as 1 instead of the
    // default 5000.
    ASSERT_TRUE(engine::writeFileAtomic(documents / "save04.json", R"({"gold": 1})"));
    app.options.options_editor = true;
    startGame(app);
    frames(10);
    EXPECT_EQ(hadParams, std::vector<bool>{false}) << "the battle screen is built at once, with no params";
    EXPECT_EQ(app.director.getCurrHandler()->name, "game");
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(app.login_obj.gold, 5000) << "the editor build does not read the stored profile";
    EXPECT_FALSE(app.profileLoaded);
}

TEST_F(LoaderTest, AStartMapThatCannotBeFoundOpensTheMenuInstead)
{
    engine::LogCapture log;
    app.startMap = "map999";
    startGame(app);
    frames(10 + 17);
    EXPECT_TRUE(log.contains("show_game: no map map999"));
    EXPECT_EQ(menus, 1);
}

TEST_F(LoaderTest, TheSavedScalePutsBackWhatTheLadderChose)
{
    // The size must be set before startGame, which picks the scale from it. The saved 1.5 differs
    // from the ladder's 3, so the frame at which it takes over can be seen.
    runtime.resize(1920, 1080);
    ASSERT_TRUE(engine::writeFileAtomic(documents / "settings.json", R"({"scale": 1.5})"));
    startGame(app);
    EXPECT_DOUBLE_EQ(app.scaleGraphics, 3) << "the android ladder for 1920 x 1080";
    frames(9);
    EXPECT_DOUBLE_EQ(app.scaleGraphics, 3) << "held until the last step";
    frames(1);
    EXPECT_DOUBLE_EQ(app.scaleGraphics, 1.5);
}

TEST_F(LoaderTest, EntryScriptRunsOnce)
{
    startGame(app);
    const auto children = runtime.stage().numChildren();
    const auto mainGroup = app.mainGroup;
    const auto loader = app.loader;
    startGame(app);
    EXPECT_EQ(runtime.stage().numChildren(), children);
    EXPECT_EQ(app.mainGroup, mainGroup);
    EXPECT_EQ(app.loader, loader) << "no second loader";
}

TEST_F(LoaderTest, MapScanAppendsNumbersFromBothFoldersWithoutDuplicates)
{
    writeMap(resources / "maps", 30, "desert");
    writeMap(resources / "maps", 4, "desert");
    writeMap(documents, 12, "desert");
    writeMap(documents, 11, "toxic");         // jungle's built-in list holds 11 too
    writeMap(resources / "maps", 6, "toxic"); // already in toxic's list
    writeMap(resources / "maps", 7, "nowhere");
    // Two kinds of bad file: map8 is not JSON at all, while map9 is valid JSON but an array where
    // an object is needed. Each gets its own log message.
    ASSERT_TRUE(engine::writeFileAtomic(documents / "map8.json", "{broken"));
    writeMap(resources / "maps", 8, "desert"); // the documents copy does not decode: resources used
    ASSERT_TRUE(engine::writeFileAtomic(documents / "map9.json", "[[[]]]")); // its only copy
    engine::LogCapture log;
    scanMapsIntoDomains(app);
    EXPECT_TRUE(log.contains("Loading map error: " + (documents / "map8.json").string() +
                             " cannot be used (not JSON), it is skipped"));
    EXPECT_TRUE(log.contains("Loading map error: " + (documents / "map9.json").string() +
                             " cannot be used (not an object), it is skipped"));
    // New numbers come out ascending, whatever the folder or the order of writing: 30, 4, 12 and 8
    // become 4, 8, 12, 30. In toxic the new 11 goes behind the built-in numbers, which keep their
    // own order, and 6 is not repeated.
    EXPECT_EQ(app.rules.domains.at("desert").maps, (std::vector<int>{4, 8, 12, 30}));
    EXPECT_EQ(app.rules.domains.at("toxic").maps, (std::vector<int>{6, 14, 22, 5, 11}));
    EXPECT_EQ(app.rules.domains.at("jungle").maps, (std::vector<int>{11, 1}));
}

TEST_F(LoaderTest, ResizeToTheSameSizeOnlyLogsOtherwiseRebuildsTheMenu)
{
    app.simulator = true;
    startGame(app);
    // Loading, the fade in and the fade out must all be over, so that a menu built later can only
    // come from the resize.
    frames(11 + 17 + 36);
    ASSERT_EQ(menus, 1);
    engine::LogCapture log;
    runtime.resize(app.W, app.H);
    EXPECT_TRUE(log.contains("already same sizes!"));
    frames(20);
    EXPECT_EQ(menus, 1);

    runtime.resize(1920, 1080);
    frames(17);
    EXPECT_EQ(menus, 2);
    EXPECT_DOUBLE_EQ(app.scaleGraphics, 3) << "the android build runs the scale ladder";
}

} // namespace game
