/*
 * Follows the loading window through its life: shown and faded in, then either hidden by the
 * loader or turned into a notice by its time-out and dismissed by the player. The fixture puts the
 * main group on the stage and advances time frame by frame, so fades and time-outs pass without
 * real waiting. The tests hold on to the window itself, because the loading object drops its own
 * reference once the closing fade is over.
 */
#include "game/lib/LoadingWindow.h"

#include "engine/display/Text.h"
#include "tests/engine/runtime/RuntimeFixture.h"
#include "tests/game/lib/OverlayValues.h"

namespace {

class LoadingWindowTest : public RuntimeFixture
{
protected:
    void SetUp() override { rt.stage().insert(mainGroup); }
    // Rounds up to whole frames: with frames of about 41.7 ms, 300 ms takes 8 frames, or 333 ms.
    // Time limits in the tests leave room for this.
    void runFor(double ms)
    {
        for (double t = 0; t < ms; t += engine::kFrameMs) frame();
    }
    void pressKey() { rt.key(engine::KeyEvent{"space", "down"}); }
    void tapWindow()
    {
        rt.touch(engine::TouchPhase::began, 100, 100);
        rt.touch(engine::TouchPhase::ended, 100, 100);
    }
    // Takes only the direct children that are texts; anything else in the group is passed over.
    std::vector<std::string> texts(const engine::Group& g) const
    {
        std::vector<std::string> out;
        for (const auto& c : g.children())
            if (auto t = std::dynamic_pointer_cast<engine::Text>(c)) out.push_back(t->text());
        return out;
    }

    // The text function puts brackets around the key, so the expected texts show which key was
    // asked for and need no language file.
    OverlayValues values{2, 0, "", false, [](std::string_view key) { return "<" + std::string(key) + ">"; }};
    std::shared_ptr<engine::Group> mainGroup = std::make_shared<engine::Group>();
    // Declared last because members are built in order and this one is made from the two above.
    game::LoadingWindow loading{rt, mainGroup, values.settings()};
};

TEST_F(LoadingWindowTest, TimeOutTurnsIntoANoticeThatTheFirstKeyOrTouchDismisses)
{
    struct Case
    {
        bool console;
        bool byKey;
        const char* hint;
    };
    for (const Case c : {Case{false, false, "<tap_to_close>"}, Case{true, true, "<press_any_to_continue>"},
                         Case{false, true, "<tap_to_close>"}}) {
        // The loading object exists already, so the change takes effect only because the settings
        // are read when they are needed.
        values.console = c.console;
        const std::size_t listenersBefore = rt.listenerCount();
        loading.show_loading();
        const auto window = loading.loading_wnd;
        ASSERT_TRUE(window);
        EXPECT_EQ(window->parent(), &rt.stage()) << "the window goes into the host's parent";
        EXPECT_EQ(rt.stage().child(rt.stage().numChildren() - 1), window) << "on top";
        EXPECT_EQ(window->dtxt->text(), "<loading>");
        runFor(500);
        EXPECT_GE(window->alpha, 0.999999) << "faded in after 500 ms";

        // Before the time-out nothing dismisses it; loaders may write into it.
        pressKey();
        tapWindow();
        EXPECT_FALSE(window->dead);
        window->dtxt->setText("40%");
        // With the 500 ms above this comes to about 12.9 s, just short of the time-out; the next
        // 200 ms go past it.
        runFor(12400);
        EXPECT_FALSE(window->notice);
        runFor(200);
        ASSERT_TRUE(window->notice) << "13 s have passed";
        EXPECT_EQ(texts(*window), (std::vector<std::string>{"<error>", c.hint}));

        // The third case uses a key although the hint speaks of tapping: either input dismisses
        // the notice, whatever the hint.
        if (c.byKey)
            pressKey();
        else
            tapWindow();
        EXPECT_TRUE(window->dead);
        runFor(300 + engine::kFrameMs);
        EXPECT_FALSE(loading.loading_wnd);
        EXPECT_TRUE(window->removed());
        EXPECT_EQ(rt.listenerCount(), listenersBefore) << "the notice's key listener goes with its window";
    }
}

TEST_F(LoadingWindowTest, HideRunsItsCallbackAfterTheFadeAndLateHidesOnTheNextFrame)
{
    std::vector<std::string> calls;
    loading.show_loading(0, 1);
    frame();
    // The first call starts the closing fade, and its callback waits for the end of it. The second
    // finds the window closing already, so its callback runs on the next frame and overtakes the
    // first.
    loading.hide_loading([&] { calls.push_back("first"); });
    loading.hide_loading([&] { calls.push_back("during fade"); });
    EXPECT_TRUE(calls.empty()) << "callbacks never run inside hide_loading";
    frame();
    EXPECT_EQ(calls, std::vector<std::string>{"during fade"});
    loading.show_loading();
    EXPECT_TRUE(loading.loading_wnd->dead) << "a show during the closing fade is ignored";
    runFor(300);
    EXPECT_EQ(calls, (std::vector<std::string>{"during fade", "first"}));
    EXPECT_FALSE(loading.loading_wnd);

    // The player dismissed it already: the battle's callback must still run.
    loading.hide_loading([&] { calls.push_back("after dismissal"); });
    EXPECT_EQ(calls.size(), 2u);
    frame();
    EXPECT_EQ(calls.back(), "after dismissal");
    runFor(1000);
    EXPECT_EQ(calls.size(), 3u) << "each callback runs once";
}

TEST_F(LoadingWindowTest, ATimeOutActsOnlyOnItsOwnWindow)
{
    loading.show_loading(1000, 1);
    runFor(200);
    loading.hide_loading();
    runFor(400);
    ASSERT_FALSE(loading.loading_wnd);
    loading.show_loading(5000, 1);
    const auto second = loading.loading_wnd;
    // At least 2100 ms have now passed since the first window was shown, well past its 1000 ms.
    // The second window reaches its own time-out only in the run further down.
    runFor(1500);
    EXPECT_FALSE(second->notice) << "the first window's time-out fired on the second";
    EXPECT_EQ(second->dtxt->text(), "<loading>");
    runFor(4500);
    EXPECT_TRUE(second->notice);
}

TEST_F(LoadingWindowTest, AWindowRemovedByOthersDoesNotBlockTheNext)
{
    std::vector<std::string> calls;
    loading.show_loading();
    // The window leaves the display without the loading object being told. Its callback must still
    // run, a second hide must do no harm, and the next show must make a new window.
    loading.loading_wnd->removeSelf();
    loading.hide_loading([&] { calls.push_back("done"); });
    loading.hide_loading();
    frame();
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
    loading.show_loading();
    ASSERT_TRUE(loading.loading_wnd);
    EXPECT_FALSE(loading.loading_wnd->removed());
}

} // namespace
