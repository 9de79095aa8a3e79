/*
 * Checks how the director replaces one screen with another, either at once through changeScene or
 * behind the curtain that the show_ functions raise. The curtain fades in for 17 frames, the new
 * screen is built on the frame it becomes full, and the fade-out takes 36 more. The fixture
 * registers small screen builders that record what was built and with which params, and tests
 * advance time by calling frames. The later tests look at what show_game does before a battle:
 * refusing maps it cannot use and writing the profile's colour and commanders into the rules.
 */
#include "engine/display/Text.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/director/FadeCurtain.h"
#include "game/shell/director/Navigation.h"
#include "support/AppFixture.h"
#include "support/DisplayTexts.h"

namespace game {

namespace {

class DirectorTest : public test::AppFixture
{
protected:
    DirectorTest()
    {
        // The lambda copies the module pointer, which points at a string literal and so stays
        // valid after the loop ends.
        for (const char* module : {"src.screenMenu", "src.screenMap", "src.screenDomain", "src.screenGame"})
            app.screens.add(module, [this, module](App&, const ScreenParams* params) {
                built.push_back(module);
                // The params are copied because the pointer belongs to the caller and may be gone
                // by the time a test looks. Null becomes an empty optional, so a test can tell a
                // switch without params.
                lastParams = params ? std::optional<ScreenParams>(*params) : std::nullopt;
                auto screen = std::make_shared<ScreenObj>();
                // Dropping the first 10 characters removes src.screen, so src.screenMap gives Map,
                // which the next line turns into map.
                screen->name = std::string(module).substr(10);
                for (auto& c : screen->name) c = static_cast<char>(std::tolower(c));
                screen->removeAll = [this] { ++cleanUps; };
                return screen;
            });
        // With no curtain up, this group is the stage's top child, which curtain() relies on to
        // report null.
        app.mainGroup = runtime.stage().add<engine::Group>();
    }

    // The curtain is the stage's top child while it exists.
    engine::DisplayObject* curtain()
    {
        auto& stage = runtime.stage();
        // A new object added above mainGroup would be taken for the curtain. The pointer returned
        // does not keep the curtain alive, so it must not be used after the fade-out has ended.
        auto top = stage.child(stage.numChildren() - 1);
        return top && top != app.mainGroup ? top.get() : nullptr;
    }

    // Module names in the order their screens were built; a refused or dropped switch adds
    // nothing.
    std::vector<std::string> built;
    std::optional<ScreenParams> lastParams;
    int cleanUps = 0;
};

} // namespace

TEST_F(DirectorTest, CurtainIsFullOnFrameSeventeenAndGoneThirtySixFramesAfterTheSwitch)
{
    show_map(app);
    ASSERT_NE(curtain(), nullptr);
    EXPECT_TRUE(app.changingscene);
    // Frame 16 is the last one before the switch. Frame 17 makes the curtain opaque, builds the
    // screen and clears changingscene; the curtain is still faintly there 35 frames later and gone
    // on the 36th, 53 frames after the request.
    frames(16);
    EXPECT_LT(curtain()->alpha, 1);
    EXPECT_TRUE(built.empty());
    frames(1);
    EXPECT_EQ(built, std::vector<std::string>{"src.screenMap"});
    EXPECT_DOUBLE_EQ(curtain()->alpha, 1);
    EXPECT_FALSE(app.changingscene);
    frames(35);
    ASSERT_NE(curtain(), nullptr);
    EXPECT_GT(curtain()->alpha, 0);
    frames(1);
    EXPECT_EQ(curtain(), nullptr) << "the fade-out takes 36 frames";
}

// Fading out over the new screen, the curtain shows no word (it would show through the screen's
// texts); a loading window the new screen opened shows its own.
TEST_F(DirectorTest, CurtainFadesOutWithoutItsTextAndLeavesItToALoadingWindow)
{
    app.loading = std::make_unique<LoadingWindow>(
        runtime, app.mainGroup,
        OverlaySettings{
            app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console, {}});
    for (bool opensWindow : {false, true}) {
        SCOPED_TRACE(opensWindow ? "a screen that loads" : "a plain screen");
        // Registers the map module again, so this builder takes the place of the fixture's. It
        // holds opensWindow by reference, which is fine because it runs within the same round of
        // the loop.
        app.screens.add("src.screenMap", [&](App&, const ScreenParams*) {
            if (opensWindow) app.loading->show_loading(19000, 1); // as the battle does
            auto screen = std::make_shared<ScreenObj>();
            screen->name = "map";
            return screen;
        });
        show_map(app);
        frames(17);
        engine::DisplayObject* c = curtain();
        ASSERT_NE(c, nullptr);
        // Ten frames stay well inside the 36-frame fade-out, so c is still a live curtain on each
        // pass.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(test::allText(*c, true), "") << "fade-out frame " << i;
            frames(1);
        }
        if (opensWindow) EXPECT_EQ(test::allText(*app.loading->shown(), true), "loading|");
        // With the ten frames above this makes 50, more than the fade-out's 36, so the curtain is
        // gone before the next round starts. In the first round no window was opened, and
        // hide_loading is called with nothing shown.
        frames(40);
        app.loading->hide_loading();
        frames(10);
    }
}

TEST_F(DirectorTest, CurtainFadingInHoldsItsTextWhileALoadingWindowIsStillClosing)
{
    // As at start-up: the loader's window at 100 % closes while the first switch fades in.
    app.loading = std::make_unique<LoadingWindow>(
        runtime, app.mainGroup,
        OverlaySettings{
            app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console, {}});
    app.loading->show_loading(13000, 1);
    frames(2);
    app.loading->setText("loading: 100%");
    show_menu(app);
    engine::DisplayObject* c = curtain();
    ASSERT_NE(c, nullptr);
    frames(1);
    app.loading->hide_loading();
    int closing = 0;
    // Steps one frame at a time until the window has gone, with 20 as a limit so that a window
    // that stays open ends the loop and fails the assertion below.
    for (; app.loading->shown() && closing < 20; ++closing) {
        EXPECT_EQ(test::allText(*app.loading->shown(), true), "loading: 100%|");
        EXPECT_EQ(test::allText(*c, true), "") << "frame " << closing << " of the window's fade";
        frames(1);
    }
    // Makes sure the loop really watched the window close; with no passes its checks would have
    // proved nothing.
    EXPECT_GT(closing, 3);
    ASSERT_FALSE(app.loading->shown());
    // One frame passed before the window began to close and the curtain is full on frame 17, so
    // the window has to be gone within 15 frames for this to hold.
    ASSERT_LT(c->alpha, 1) << "the curtain is still fading in";
    EXPECT_EQ(test::allText(*c, true), "loading|") << "the curtain's own text once the window is gone";
}

TEST_F(DirectorTest, SwitchAskedDuringTheFadeInIsDropped)
{
    show_map(app);
    // The second request comes on the same frame and the one for the menu five frames later; both
    // fall inside the fade-in and are dropped, not queued.
    show_map(app);
    frames(5);
    show_menu(app);
    // 5 + 60 = 65 frames outlast the whole 53-frame run, so a queued switch would have had time to
    // show up in built.
    frames(60);
    EXPECT_EQ(built, std::vector<std::string>{"src.screenMap"});
    // Once the curtain fades out a new switch may start.
    show_menu(app);
    frames(17);
    EXPECT_EQ(built.back(), "src.screenMenu");
}

TEST_F(DirectorTest, CurtainHoldsWhileTheWaitIsBusyAndShowsTheCounts)
{
    int done = 0;
    bool busy = true;
    // The first callback makes the switch and the second is asked for the state of the wait. It
    // reads busy and done by reference, so the test steers the curtain by changing these
    // variables.
    show_fade_gfx(
        app, [&] { app.director.changeScene(app, "src.screenMap"); },
        [&] {
            return WaitState{busy, done, 2};
        });
    engine::DisplayObject* c = curtain();
    // Without the wait the screen would be built on this frame; instead the curtain stays full and
    // shows the count.
    frames(17);
    EXPECT_TRUE(built.empty());
    EXPECT_NE(test::allText(*c).find("0/2"), std::string::npos) << test::allText(*c);
    done = 1;
    frames(3);
    EXPECT_NE(test::allText(*c).find("1/2"), std::string::npos);
    EXPECT_DOUBLE_EQ(c->alpha, 1);
    busy = false;
    frames(1);
    EXPECT_EQ(built.size(), 1u) << "the screen is built on the first frame after the wait ends";
}

TEST_F(DirectorTest, ChangeSceneCleansUpTheOldScreenAndPutsTheNewOneAtTheBottom)
{
    ASSERT_TRUE(app.director.changeScene(app, "src.screenMenu"));
    EXPECT_FALSE(lastParams.has_value()) << "a switch by module name alone gives no params";
    auto* first = app.director.getCurrHandler();
    ASSERT_NE(first, nullptr);
    // A weak pointer watches the old screen without keeping it alive. It expires only when both
    // the director and the stage have let go, after which first must not be used.
    std::weak_ptr<engine::DisplayObject> weakFirst = first->shared_from_this();

    ScreenParams params;
    params.domain = "toxic";
    ASSERT_TRUE(app.director.changeScene(app, &params, "src.screenDomain"));
    // One clean-up after two switches: the first had no old screen to clean.
    EXPECT_EQ(cleanUps, 1);
    EXPECT_EQ(lastParams->domain, "toxic");
    EXPECT_TRUE(weakFirst.expired()) << "the old screen is released";
    // The screen goes to the bottom and mainGroup stays directly above it, so what mainGroup holds
    // is drawn over any screen.
    EXPECT_EQ(runtime.stage().child(0).get(), app.director.getCurrHandler());
    EXPECT_EQ(runtime.stage().indexOf(app.mainGroup.get()), 1);

    engine::LogCapture log;
    EXPECT_FALSE(app.director.changeScene(app, "src.screenNowhere"));
    EXPECT_TRUE(log.contains("src.screenNowhere"));
    EXPECT_EQ(app.director.getCurrHandler()->name, "domain") << "an unknown module switches nothing";
}

TEST_F(DirectorTest, NavigationToAScreenNotBuiltYetLeavesNothingBehind)
{
    show_menu(app);
    frames(17 + 36);
    ScreenObj* menu = app.director.getCurrHandler();
    ASSERT_NE(menu, nullptr);
    // Counted after the menu's own curtain has gone, so whatever the switch to the menu added is
    // already included.
    const auto children = menu->numChildren();
    // Three full rounds, so that anything left behind each time would add up.
    for (int i = 0; i < 3; ++i) {
        show_lobby(app); // no lobby module is registered
        frames(17 + 36);
    }
    EXPECT_EQ(app.director.getCurrHandler(), menu);
    EXPECT_EQ(menu->numChildren(), children) << "no caption is stacked on the screen that stays";
    EXPECT_EQ(curtain(), nullptr);
    EXPECT_FALSE(app.changingscene);
}

TEST_F(DirectorTest, DomainFromTheWorldMapSwitchesAtOnceElsewhereItFades)
{
    app.director.changeScene(app, "src.screenMap");
    show_domain(app, std::string("tech"));
    EXPECT_EQ(built.back(), "src.screenDomain");
    EXPECT_EQ(curtain(), nullptr);
    EXPECT_EQ(test::allText(*app.director.getCurrHandler()), "") << "no caption without the curtain";

    // The current screen is now the domain and no longer the map, so the same function raises the
    // curtain and built stays at 2 until frame 17.
    show_domain(app);
    EXPECT_EQ(built.size(), 2u);
    EXPECT_NE(curtain(), nullptr);
    frames(17);
    EXPECT_EQ(built.size(), 3u);
}

TEST_F(DirectorTest, CaptionNamesTheScreenTheVersionAndTheScale)
{
    // Replaces the fixture's builder with one that sets the AI fields the caption prints.
    app.screens.add("src.screenGame", [](App&, const ScreenParams*) {
        auto screen = std::make_shared<ScreenObj>();
        screen->name = "game";
        screen->ai = true;
        screen->ai_skills_level = 2;
        return screen;
    });
    show_game(app, std::string("map37"));
    frames(17);
    const std::string text = test::allText(*app.director.getCurrHandler());
    EXPECT_NE(text.find("game/AI:true/Skills:2/|"), std::string::npos) << text;
    EXPECT_NE(text.find("v0.907a|"), std::string::npos) << text;
    EXPECT_NE(text.find("200%|"), std::string::npos) << text;
}

TEST_F(DirectorTest, ABattleOnAMapThatCannotBeFoundIsRefused)
{
    engine::LogCapture log;
    show_game(app, std::string("map999"));
    // The refusal comes before the curtain is raised and changingscene is set, so the player stays
    // where they were and can ask for another switch.
    EXPECT_EQ(curtain(), nullptr);
    EXPECT_FALSE(app.changingscene);
    frames(17);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(log.contains("show_game: no map map999 in the documents or the resources folder"));
}

TEST_F(DirectorTest, ABattleOnAMapWhoseOnlyCopyIsBrokenIsRefusedWithAToast)
{
    // The file exists, so the lookup that stops map999 succeeds here and the battle is refused
    // because the content cannot be parsed.
    ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / "map77.json", "{broken"));
    engine::LogCapture log;
    show_game(app, std::string("map77"));
    EXPECT_EQ(curtain(), nullptr);
    EXPECT_FALSE(app.changingscene);
    frames(17);
    EXPECT_TRUE(built.empty()) << "no battle, so nothing is paid at its end";
    EXPECT_TRUE(log.contains("show_game: map77 cannot be read, the battle is not opened"));
    // The toast is also written to the log after the prefix msg:, which lets the test read it
    // without searching the stage.
    EXPECT_TRUE(log.contains("msg: " + get_txt(app.language, "mission_map_missing")));
}

TEST_F(DirectorTest, BattleStartGivesThePlayersSideTheProfilesColourAndCommanders)
{
    app.login_obj.gid = 3;
    app.login_obj.hue = 140;
    app.login_obj.saturate = 0.5;
    app.login_obj.light = "l4";
    // The argument 2 reaches the screen as player_gid, while the colour and commanders go to row
    // 3, the row of the profile's own gid.
    show_game(app, std::string("map37"), 2);
    frames(17);
    EXPECT_EQ(lastParams->player_gid, 2);
    EXPECT_DOUBLE_EQ(app.rules.gid_stats[3].hue, 140);
    EXPECT_DOUBLE_EQ(app.rules.gid_stats[3].saturation, 0.5);
    EXPECT_EQ(app.rules.game_prms[3]["light"], "l4");
    // No heavy commander was chosen, so the key is left out of the row altogether and not stored
    // as an empty name.
    EXPECT_EQ(app.rules.game_prms[3].count("heavy"), 0u);
}

} // namespace game

namespace game {

// Online every side wears the room's colours (with no room, the rules' own): nothing of the
// profile, which the other players' games cannot know; no side keeps one for a later battle.
TEST_F(DirectorTest, OnlineNoSideWearsTheProfilesColourAndNoSideKeepsOneForALaterBattle)
{
    // A freshly made rules object supplies the expected colours, untouched by what show_game
    // writes into app.rules.
    const Rules defaults;
    app.login_obj.gid = 1;
    app.login_obj.hue = 140;
    app.login_obj.saturate = 0.5;
    const auto colourOf = [&](int side) {
        const GidStats& row = app.rules.gid_stats[static_cast<std::size_t>(side)];
        return std::pair{row.hue, row.saturation};
    };
    const auto defaultOf = [&](int side) {
        const GidStats& row = defaults.gid_stats[static_cast<std::size_t>(side)];
        return std::pair{row.hue, row.saturation};
    };
    // If the profile's colour happened to equal a default one, the comparisons below would pass
    // whatever show_game did.
    ASSERT_NE(defaultOf(1), std::pair(140.0, 0.5));
    ASSERT_NE(defaultOf(2), std::pair(140.0, 0.5));

    show_game(app, std::string("map37"), 1, true);
    // Reaching the switch on frame 17 clears changingscene; without these frames the next
    // show_game would be dropped.
    frames(17);
    // Side 1 was the profile's own gid and side 2 is not, so both cases are played online before
    // the ten rows are compared.
    show_game(app, std::string("map37"), 2, true);
    frames(17);
    for (int side = 0; side < 10; ++side) EXPECT_EQ(colourOf(side), defaultOf(side)) << "side " << side;

    // Leaving out the last argument makes this a campaign battle, where row 1 does take the
    // profile's colour.
    show_game(app, std::string("map37"));
    frames(17);
    EXPECT_EQ(colourOf(1), std::pair(140.0, 0.5)) << "the profile's side in the campaign";
    EXPECT_EQ(colourOf(2), defaultOf(2)) << "the computer's side is its own colour again";
}

} // namespace game
