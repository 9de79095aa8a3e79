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
        app.resourcesDir = resources;
        app.screens.add("src.screenMenu", [this](App&, const ScreenParams*) {
            ++menus;
            auto screen = std::make_shared<ScreenObj>();
            screen->name = "menu";
            return screen;
        });
    }

    void writeMap(const std::filesystem::path& folder, int n, const std::string& domain)
    {
        ASSERT_TRUE(engine::writeFileAtomic(folder / ("map" + std::to_string(n) + ".json"),
                                            R"({"domain": ")" + domain + R"(", "nodes": []})"));
    }

    std::filesystem::path resources;
    int menus = 0;
};

} // namespace

TEST_F(LoaderTest, OneStepPerFrameWithRisingPercentagesThenTheMenu)
{
    engine::LogCapture log;
    startGame(app);
    ASSERT_TRUE(app.loader);
    std::vector<std::string> texts;
    for (int frame = 0; frame < 10; ++frame) {
        frames(1);
        texts.push_back(app.loader->progressText());
    }
    const std::string loading = get_txt(app.language, "loading") + ": ";
    const char* expected[] = {"18", "27", "36", "45", "54", "63", "72", "81", "90", "100"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(texts[i], loading + expected[i] + "%") << "after step " << i + 1;
    EXPECT_FALSE(app.loader->finished());
    EXPECT_FALSE(log.contains("mainHandler:game loaded in "));
    frames(1);
    EXPECT_TRUE(app.loader->finished());
    EXPECT_TRUE(log.contains("mainHandler:game loaded in "));
    frames(17);
    EXPECT_EQ(menus, 1) << "the last step fades to the registered menu";
    EXPECT_EQ(app.director.getCurrHandler()->name, "menu");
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
    ASSERT_TRUE(engine::writeFileAtomic(documents / "map8.json", "{broken"));
    writeMap(resources / "maps", 8, "desert"); // the documents copy does not decode: resources used
    scanMapsIntoDomains(app);
    EXPECT_EQ(app.rules.domains.at("desert").maps, (std::vector<int>{4, 8, 12, 30}));
    EXPECT_EQ(app.rules.domains.at("toxic").maps, (std::vector<int>{6, 14, 22, 5, 11}));
    EXPECT_EQ(app.rules.domains.at("jungle").maps, (std::vector<int>{11, 1}));
}

TEST_F(LoaderTest, ResizeToTheSameSizeOnlyLogsOtherwiseRebuildsTheMenu)
{
    app.simulator = true;
    startGame(app);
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
