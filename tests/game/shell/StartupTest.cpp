/*
 * Checks the services that startGame sets up around the screens: toasts, hints, the language's
 * font, and the saver. Most checks follow an action directly, without stepping frames, because the
 * effect must be there when the call returns. Where a test does step frames, it is to get past the
 * loading or the curtain. The last test stops the game itself, since the file on disk is only
 * certain to be complete after that.
 */
#include "game/shell/startup/Startup.h"

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/director/FadeCurtain.h"
#include "game/shell/profile/Profile.h"
#include "support/AppFixture.h"

namespace game {

namespace {

class StartupTest : public test::AppFixture
{
protected:
    StartupTest()
    {
        app.screens.add("src.screenMenu", [](App&, const ScreenParams*) {
            auto screen = std::make_shared<ScreenObj>();
            screen->name = "menu";
            return screen;
        });
    }

    // The last child of the stage is drawn last and so lies on top. The pointer does not keep the
    // object alive; use it at once.
    engine::DisplayObject* topOfStage() { return runtime.stage().children().back().get(); }
    // Needs at least one toast on the stack: back() on an empty list is undefined.
    const MessageStack::Toast& newestToast() { return app.messages->toasts().back(); }
};

} // namespace

TEST_F(StartupTest, MessagesShowOnTopOfTheStageBelowTheSafeMarginAndTheTopBand)
{
    struct Case
    {
        const char* build;
        double scale;
        // Worked out, android gives 112 + 16 = 128, where half a line is also 16. For ouya it is
        // 76 * 2.5 = 190 plus half a line of 20, so 210; the extra 20 units there are the safe
        // margin.
        double y;
    };
    // Below the top band of 56 units (the top bar, the titles), by half a toast: 16 units, or half
    // its text's line (8 units times the scale) when that is more.
    for (const Case& c : {Case{"android", 2, 56 * 2 + 16}, Case{"ouya", 2.5, (20 + 56) * 2.5 + 8 * 2.5}}) {
        SCOPED_TRACE(c.build);
        engine::Runtime rt{clock};
        App fresh;
        fresh.documentsDir = app.documentsDir;
        fresh.resourcesDir = app.resourcesDir;
        fresh.runtime = &rt;
        fresh.headless = true;
        fresh.options.optionsBuild = c.build;
        startGame(fresh);
        // Set after startGame, which picks a scale of its own. The toast's place must therefore be
        // worked out when it is shown, not at start-up.
        fresh.scaleGraphics = c.scale;
        // Something put on top later (the loading window, a curtain) does not hide the next toast.
        rt.stage().add<engine::Rect>(10, 10);
        show_msg(fresh, "resize failed");
        const auto& stack = fresh.messages->group();
        EXPECT_EQ(rt.stage().children().back(), stack);
        EXPECT_EQ(stack->x, 0);
        EXPECT_EQ(stack->y, c.y);
        ASSERT_EQ(fresh.messages->toasts().size(), 1u);
        EXPECT_EQ(fresh.messages->toasts()[0].dtxt->text(), "resize failed");
        stopGame(fresh);
    }
}

TEST_F(StartupTest, TheSimulatorsOptionsLineIsAToastOverTheMenu)
{
    app.simulator = true;
    startGame(app);
    ASSERT_EQ(app.messages->toasts().size(), 1u);
    EXPECT_EQ(app.messages->toasts()[0].txt, "options: android, ombrelgames, 0.907");
    frames(11 + 17 + 36); // loading, then the curtain to the menu in and out
    ASSERT_EQ(app.director.getCurrHandler()->name, "menu");
    EXPECT_EQ(topOfStage(), app.messages->group().get())
        << "nothing above the toasts once the curtain is gone";
    EXPECT_EQ(app.messages->toasts().size(), 1u) << "it lives 7 s, longer than the loading";
}

TEST_F(StartupTest, TextsUseTheFontOfTheLanguageSet)
{
    startGame(app);
    // The language has to be registered with its font before it can be set. Setting it changes
    // app.fontMain, and the hint and the toast made after that take the new font.
    app.language.add_lang_xml("zh_cn", "Noto Sans CJK SC");
    ASSERT_TRUE(app.language.setLanguage("zh_cn"));
    EXPECT_EQ(app.fontMain, "Noto Sans CJK SC");
    app.hints->addHint(std::string("hint"));
    EXPECT_EQ(app.hints->tfHint->font(), "Noto Sans CJK SC");
    show_msg(app, "toast");
    EXPECT_EQ(newestToast().dtxt->font(), "Noto Sans CJK SC");

    ASSERT_TRUE(app.language.setLanguage("en"));
    EXPECT_EQ(app.fontMain, "") << "a language without a font of its own takes the default, the system font";
    app.hints->addHint(std::string("hint"));
    EXPECT_EQ(app.hints->tfHint->font(), "");
}

TEST_F(StartupTest, ScreenSwitchesAndCurtainsHideTheHint)
{
    startGame(app);
    app.hints->addHint(std::string("a map hint"), "map");
    ASSERT_TRUE(app.hints->shown());
    ASSERT_TRUE(app.director.changeScene(app, "src.screenMenu"));
    EXPECT_FALSE(app.hints->shown()) << "the switch hides it";

    app.hints->addHint(std::string("a picker hint"));
    // The callback is empty and no frame is stepped, so the hint can only have been hidden by the
    // call itself, not by the switch behind the curtain.
    show_fade_gfx(app, [] {});
    EXPECT_FALSE(app.hints->shown()) << "the curtain hides it as it starts, whoever showed it";
}

TEST_F(StartupTest, SavesGoThroughTheWorkerAndQuittingWaitsForTheLastOne)
{
    startGame(app);
    // The profile is read during loading; the amounts below are set once that is done, so that
    // loading cannot replace them.
    frames(11);
    ASSERT_TRUE(app.profileLoaded);
    EXPECT_TRUE(app.saves.threaded()) << "the game writes its saves off the frame";
    app.login_obj.diamonds = 10;
    for (int cast = 0; cast < 5; ++cast) login_remove_resource(app, "energy", 1);
    // The purchase comes after five energy changes, so the file must hold the newest state and not
    // an earlier one. Diamonds go from 10 to 8, and the 999 energy is cut to the limit of 200.
    payAndSave(app, "diamonds", 2, [&] { login_add_resource(app, "energy", 999); });
    stopGame(app);
    const auto saved =
        nlohmann::json::parse(engine::readWholeFile(documents / "save04.json").value_or("null"));
    EXPECT_EQ(saved.value("diamonds", -1.0), 8) << "the last purchase is on the disk when the game has quit";
    EXPECT_EQ(saved.value("energy", -1.0), 200);
    EXPECT_FALSE(app.saves.threaded());
}

} // namespace game
