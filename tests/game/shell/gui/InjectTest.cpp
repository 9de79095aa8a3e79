/*
 * Checks how pickButton chooses an entry of a button list at a point, and how inject turns
 * touches, mouse events and frames into highlights, hints and actions. The box helper puts a
 * button on the screen and in its list, with callbacks that write to two shared logs, so a test
 * can compare what ran and in which order. Touches take effect as they are sent, while a mouse
 * hover waits for the next frame. The picking tests call pickButton directly; the others call
 * inject before sending input.
 */
#include "game/shell/gui/Inject.h"

#include "engine/display/Circle.h"
#include "tests/game/shell/gui/GuiFixture.h"

namespace game {

namespace {

using engine::TouchPhase;

class InjectTest : public test::GuiFixture
{
protected:
    // A 40 x 40 box button at (x, y) that counts its acts, overs and outs.
    std::shared_ptr<gui_button> box(double x, double y, std::string name)
    {
        // The rectangle's origin is its centre, so a 40-unit box at 100 covers 80 to 120.
        auto mark = screen->add<engine::Rect>(40, 40);
        mark->x = x;
        mark->y = y;
        auto b = addButton(screen->buttons, mark);
        b->w = b->h = 40;
        // The name is copied into the callbacks because they run long after this call has
        // returned.
        b->act = [this, name] { acted.push_back(name); };
        b->onOver = [this, name] { events.push_back("over " + name); };
        b->onOut = [this, name] { events.push_back("out " + name); };
        return b;
    }

    // Acts are kept apart from overs and outs, so a test can check that nothing acted although
    // hovering took place.
    std::vector<std::string> acted, events;
};

} // namespace

TEST_F(InjectTest, PickTakesTheNearestEnabledOriginAndLaterEntriesWinTies)
{
    struct Case
    {
        const char* name;
        double ax, bx; // origins of the first and second entry (y = 100 for both)
        bool firstDisabled, secondDisabled;
        double px;
        const char* expected; // "" for none
    };
    // The boxes reach 20 to either side of their origins. With origins 90 and 110, the point 100
    // is inside both at distance 10, a tie; with 95 and 110 the distances are 5 and 10. At 130 the
    // point is past the edge at 120.
    const Case cases[] = {
        {"equal distances: the later entry", 90, 110, false, false, 100, "second"},
        {"nearer origin listed first", 95, 110, false, false, 100, "first"},
        {"nearer origin listed last", 110, 95, false, false, 100, "second"},
        {"disabled on top: the one beneath", 100, 100, false, true, 100, "first"},
        {"both disabled: none", 100, 100, true, true, 100, ""},
        {"outside both boxes", 100, 100, false, false, 130, ""},
    };
    for (const Case& c : cases) {
        // Rectangles of earlier cases stay on the screen, but picking goes by the list, so
        // clearing the list is enough to separate the cases.
        screen->buttons.clear();
        auto first = box(c.ax, 100, "first");
        auto second = box(c.bx, 100, "second");
        first->disabled = c.firstDisabled;
        // The operation form of `disabled` is asked on each pick.
        second->disabledWhen = [d = c.secondDisabled] { return d; };
        auto picked = pickButton(screen->buttons, c.px, 100);
        const std::string got = picked == first ? "first" : picked == second ? "second" : "";
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(InjectTest, CircleHitAreaIsStrictAndOriginGoesThroughParentsScales)
{
    auto panel = screen->add<engine::Group>();
    panel->x = 200;
    panel->y = 100;
    panel->xScale = panel->yScale = 2;
    auto dot = panel->add<engine::Circle>(5);
    dot->x = 50; // at (300, 100) on the screen
    auto b = addButton(screen->buttons, dot);
    b->r = 20; // screen units, the scales not applied
    // The origin is 200 + 50 * 2 = 300, so 319 is 19 away and inside the radius of 20. The drawn
    // circle reaches just 10 from there (5 * 2), which shows that r decides and not the shape.
    EXPECT_EQ(pickButton(screen->buttons, 319, 100), b);
    EXPECT_EQ(pickButton(screen->buttons, 320, 100), nullptr) << "on the circle is outside";
    // 250 is where the origin would lie if the panel's scale were left out.
    EXPECT_EQ(pickButton(screen->buttons, 250, 100), nullptr);
}

TEST_F(InjectTest, ReleaseActsOnceAndCancelActsLikeARelease)
{
    auto ok = box(100, 100, "ok");
    inject(app, screen, screen->buttons);

    click(105, 95);
    EXPECT_EQ(acted, std::vector<std::string>{"ok"});
    EXPECT_FALSE(ok->_selected) << "unmarked after acting";
    EXPECT_EQ(events, (std::vector<std::string>{"over ok", "out ok"}));

    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::cancelled, 100, 100);
    EXPECT_EQ(acted, (std::vector<std::string>{"ok", "ok"})) << "a cancelled touch acts like a release";
}

TEST_F(InjectTest, ReleaseOverNothingClearsTheHighlightAndHidesAMapHint)
{
    auto ok = box(100, 100, "ok");
    ok->hint = "Accept";
    inject(app, screen, screen->buttons);

    touch(TouchPhase::began, 100, 100);
    EXPECT_TRUE(ok->_selected);
    EXPECT_TRUE(hintShown("Accept"));
    touch(TouchPhase::moved, 400, 400);
    // The press began on the button, but the release point decides: at (400, 400) there is nothing
    // to act on.
    touch(TouchPhase::ended, 400, 400);
    EXPECT_TRUE(acted.empty());
    EXPECT_FALSE(ok->_selected);
    EXPECT_FALSE(app.hints->shown());

    // A hint of another owner stays.
    app.hints->addHint(std::string("Language"));
    click(400, 400);
    EXPECT_TRUE(hintShown("Language"));
}

TEST_F(InjectTest, MovingOntoAButtonWithoutHintKeepsTheFirstHint)
{
    box(100, 100, "a")->hint = "First";
    auto b = box(200, 100, "b");
    inject(app, screen, screen->buttons);

    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::moved, 200, 100);
    EXPECT_TRUE(b->_selected);
    EXPECT_TRUE(hintShown("First"));
    // The new button's onOver runs before the old one's onOut, so callbacks that share state must
    // cope with both being over for a moment.
    EXPECT_EQ(events, (std::vector<std::string>{"over a", "over b", "out a"}));
}

TEST_F(InjectTest, RemovedButtonDropsOutOfTheListAndNeverActsAgain)
{
    auto gone = box(100, 100, "gone");
    box(300, 100, "kept");
    inject(app, screen, screen->buttons);
    // The test keeps its own pointer to the button, so the entry can still be compared after its
    // display object has left the screen.
    gone->mc.lock()->removeSelf();

    click(100, 100);
    EXPECT_TRUE(acted.empty());
    ASSERT_EQ(screen->buttons.size(), 1u);
    EXPECT_NE(screen->buttons[0], gone);
}

TEST_F(InjectTest, MouseHoversOncePerFrameAndTheRightButtonActsOncePerPress)
{
    int picks = 0;
    auto b = box(100, 100, "b");
    // Picking asks this function about the button, and the list has one entry, so the counter
    // equals the number of picks.
    b->disabledWhen = [&picks] {
        ++picks;
        return false;
    };
    int rights = 0;
    screen->actRight = [&rights] { ++rights; };
    inject(app, screen, screen->buttons);

    for (int i = 0; i < 5; ++i) mouseAt(100 + i, 100);
    EXPECT_EQ(picks, 0) << "mouse events only remember the position";
    frames(1);
    EXPECT_EQ(picks, 1) << "five mouse events in a frame cost one hover";
    EXPECT_TRUE(b->_selected);
    frames(3);
    EXPECT_EQ(picks, 1) << "no mouse event, no hover";

    // The act belongs to the change from up to down: six events with the button held give one. The
    // event with the button up at (260, 300) is what lets the next press count.
    for (int i = 0; i < 6; ++i) mouseAt(200 + 10 * i, 300, true);
    EXPECT_EQ(rights, 1) << "holding the right button while moving acts once";
    mouseAt(260, 300, false);
    mouseAt(260, 300, true);
    EXPECT_EQ(rights, 2);
}

TEST_F(InjectTest, MouseAndFrameListenersEndAfterTheScreenIsRemoved)
{
    box(100, 100, "b");
    const std::size_t before = runtime.listenerCount();
    inject(app, screen, screen->buttons);
    EXPECT_EQ(runtime.listenerCount(), before + 2);
    screen->removeSelf();
    // The listeners are counted after a frame has run, not directly after the removal.
    frames(1);
    EXPECT_EQ(runtime.listenerCount(), before);
}

} // namespace game
