/*
 * Checks the top bar's three counters: where they stand and slide in, how energy grows with the
 * wall clock, and how the numbers follow gains and payments. Regeneration measures from
 * energy_date to the fixture's clock, which running frames does not move, so a test either dates
 * energy_date back or uses liveFrames. A point takes 120 seconds and a frame grants at most one,
 * so a long absence is paid out over many frames. The bar's entries are weak pointers, valid while
 * their counters are shown.
 */
#include "game/shell/gui/TopBar.h"

#include "game/shell/gui/Inject.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/shell/gui/GuiFixture.h"

namespace game {

namespace {

class TopBarTest : public test::GuiFixture
{
protected:
    // A bar in a fresh layer of the screen (removing the layer ends its regeneration).
    std::shared_ptr<engine::Group> showBar()
    {
        auto layer = screen->add<engine::Group>();
        showTopBar(app, *layer, screen->buttons);
        return layer;
    }
    // Null once the counter is gone, so call it while a bar is on show.
    std::shared_ptr<CounterText> number(const std::string& kind) { return app.gui.bar[kind].bardtxt.lock(); }
    // Frames with the clock moving on as the frames do.
    void liveFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the frame runs, so the frame already sees the new time;
            // kFrameMs is in milliseconds and the clock in seconds.
            now += engine::kFrameMs / 1000;
            frames(1);
        }
    }
};

} // namespace

TEST_F(TopBarTest, CountersStandInARowAtTheTopAndSlideIn)
{
    const double sg = app.scaleGraphics;
    auto layer = screen->add<engine::Group>();
    showTopBar(app, *layer, screen->buttons, true);
    const double xs[] = {app.W / 2 - 120 * sg, app.W / 2, app.W / 2 + 120 * sg};
    int k = 0;
    for (const char* kind : {"gold", "diamonds", "energy"}) {
        auto group = app.gui.bar[kind].barmc.lock();
        ASSERT_NE(group, nullptr) << kind;
        EXPECT_DOUBLE_EQ(group->x, xs[k++]) << kind;
        EXPECT_DOUBLE_EQ(group->y, -40 * sg) << kind << " starts above the screen";
    }
    EXPECT_EQ(number("gold")->text(), "5000");
    EXPECT_EQ(screen->buttons.size(), 3u);
    // 13 frames are a little over half a second, by which time the slide has come to rest.
    frames(13);
    EXPECT_DOUBLE_EQ(app.gui.bar["energy"].barmc.lock()->y, 12 * sg);
}

TEST_F(TopBarTest, EnergyRegeneratesOnePointPerFrameUpToTheCap)
{
    struct Case
    {
        const char* name;
        double energy, secondsAway;
        int frames;
        double energyAfter;
        const char* textNext; // the number one frame later
    };
    // 54 of 120 seconds are 45%. An hour is 3600 / 120 = 30 points. Ten hours would be 300, but
    // from 100 to the cap of 200 there is room for 100. A date in the future is pulled back to
    // now, giving 0%.
    const Case cases[] = {
        {"54 s on the way to the next point", 90, 54, 0, 90, "90 (+45%)"},
        {"one hour away: 30 points in 30 frames", 100, 3600, 30, 130, "130 (+0%)"},
        {"ten hours away: the cap, the rest dropped", 100, 36000, 100, 200, "200"},
        {"the clock went backwards: counts from now", 100, -500, 0, 100, "100 (+0%)"},
    };
    for (const Case& c : cases) {
        app.login_obj.energy = c.energy;
        app.login_obj.energymax = 200;
        app.login_obj.energy_date = now - c.secondsAway;
        auto layer = showBar();
        // Stopping one frame early shows that the points come singly: after 29 of 30 frames energy
        // is 129.
        if (c.frames > 1) {
            frames(c.frames - 1);
            EXPECT_EQ(app.login_obj.energy, std::min(200.0, c.energyAfter - 1))
                << c.name << ": one point a frame";
        }
        // Cases with 0 frames run none here, so their energy is checked as showTopBar left it.
        frames(c.frames > 0 ? 1 : 0);
        EXPECT_EQ(app.login_obj.energy, c.energyAfter) << c.name;
        frames(1);
        // The text is read one frame after the energy has reached its value.
        EXPECT_EQ(number("energy")->text(), c.textNext) << c.name;
        EXPECT_LE(*app.login_obj.energy_date, now) << c.name;
        EXPECT_GT(*app.login_obj.energy_date, now - 120) << c.name << ": no time left over";
        // Without this the bar of one case would go on adding energy during the next.
        layer->removeSelf();
    }
}

TEST_F(TopBarTest, NewProfileAtItsFirstCapDoesNotRegenerateUntilAGainRaisesIt)
{
    login_obj_reset(app);
    ASSERT_EQ(app.login_obj.energymax, 100);
    showBar();
    // 200 seconds is longer than a point takes, so energy would have grown if the cap did not hold
    // it.
    liveFrames(24 * 200); // 200 s
    EXPECT_EQ(app.login_obj.energy, 100);
    EXPECT_EQ(number("energy")->text(), "100");
    EXPECT_EQ(*app.login_obj.energy_date, now) << "the clock restarts at the cap";

    // Any gain will do here: the gold matters because it lifts the energy cap above 100.
    login_add_resource(app, "gold", 1);
    liveFrames(24 * 119);
    EXPECT_EQ(app.login_obj.energy, 100);
    // 119 seconds plus 25 frames end one frame past the 120 seconds.
    liveFrames(24 + 1);
    EXPECT_EQ(app.login_obj.energy, 101) << "the first point comes 120 s after the cap rose";
}

TEST_F(TopBarTest, GainOf250GoldRollsUpOver16Frames)
{
    showBar();
    frames(1);
    login_add_resource(app, "gold", 250);
    std::vector<double> shown;
    for (int i = 0; i < 17; ++i) {
        frames(1);
        shown.push_back(number("gold")->shown);
    }
    // The step shrinks with the distance left: two of 100 to 5200, four of 10 to 5240, then ten of
    // 1, which makes 16 frames. With exactly 10 left the step is already 1. The 17th frame shows
    // that the number stays put.
    const std::vector<double> expected = {5100, 5200, 5210, 5220, 5230, 5240, 5241, 5242, 5243,
                                          5244, 5245, 5246, 5247, 5248, 5249, 5250, 5250};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(number("gold")->text(), "5250");
}

TEST_F(TopBarTest, PaymentsSetTheNumberAtOnceAndHiddenBarsAreLeftAlone)
{
    app.login_obj.diamonds = 50;
    auto layer = showBar();
    frames(1);
    ASSERT_TRUE(login_remove_resource(app, "diamonds", 20));
    // No frame has run since the payment: a loss is written to the counter directly, without
    // rolling.
    EXPECT_EQ(number("diamonds")->text(), "30");

    app.login_obj.energy = 100;
    app.login_obj.energymax = 200;
    // 240 seconds are worth two points, which the two frames below pay out one by one although the
    // counters are gone.
    app.login_obj.energy_date = now - 240;
    hideTopBar(app);
    EXPECT_TRUE(layer->numChildren() == 0) << "the three counters are gone";
    ASSERT_TRUE(login_remove_resource(app, "diamonds", 10)) << "no shown counter to touch";
    topBarBlink(app, "gold");
    frames(2);
    EXPECT_EQ(app.login_obj.energy, 102) << "the regeneration goes on with the parent";
    layer->removeSelf();
    // Another two points would be due, so an unchanged 102 proves that nothing regenerates any
    // more.
    app.login_obj.energy_date = now - 240;
    frames(2);
    EXPECT_EQ(app.login_obj.energy, 102) << "and ends with it";
}

} // namespace game
