/*
 * Sends touches to a runtime at chosen points and checks which objects hear them and in what
 * order. An unclaimed touch goes from the topmost hit object down through those beneath it, then
 * to the parents, the stage and the runtime's listeners; a claim stops it. Focus overrides this
 * route for the rest of a touch, and a short touch also yields a tap. Listeners record what they
 * hear, and tests clear the record between steps.
 */
#include "RuntimeFixture.h"
#include "engine/display/Circle.h"
#include "engine/display/Rect.h"

using namespace engine;

namespace {
// Records which object saw which phase; `claim` decides the listener's answer.
struct Recorder
{
    std::vector<std::string> seen;
    // The listener keeps a pointer to this recorder, so the recorder must stay in place for as
    // long as touches are sent.
    void watch(DisplayObject& o, const std::string& name, bool claim)
    {
        o.addTouchListener([this, name, claim](const TouchEvent& e) {
            seen.push_back(name + ":" + touchPhaseName(e.phase));
            return claim;
        });
    }
};

// The position is the centre, so a square of 100 at (100, 100) covers 50..150 on both axes.
std::shared_ptr<Rect> square(Group& g, double x, double y, double size = 100)
{
    auto r = g.add<Rect>(size, size);
    r->x = x;
    r->y = y;
    return r;
}
} // namespace

class TouchTest : public RuntimeFixture
{
protected:
    Recorder rec;
};

TEST_F(TouchTest, TopMostClaimingObjectGetsItAndOthersUnderThePointFollowOtherwise)
{
    auto bottom = square(rt.stage(), 100, 100);
    auto top = square(rt.stage(), 120, 120);
    rec.watch(*bottom, "bottom", true);
    rec.watch(*top, "top", true);
    rt.addTouchListener([&](const TouchEvent&) {
        rec.seen.push_back("runtime");
        return false;
    });

    // The point lies in both squares, 50..150 and 70..170. The one added last is on top and claims
    // the touch, so neither the lower square nor the runtime hears it.
    EXPECT_TRUE(rt.touch(TouchPhase::began, 130, 130));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"top:began"}));

    rec.seen.clear();
    top->isVisible = false;
    rt.touch(TouchPhase::began, 130, 130);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"bottom:began"})) << "hidden objects are not touched";

    rec.seen.clear();
    top->isVisible = true;
    // Alpha 0 alone would take the object out of hit testing; the flag on the next line overrides
    // that.
    top->alpha = 0;
    top->isHitTestable = true;
    rt.touch(TouchPhase::began, 130, 130);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"top:began"}))
        << "isHitTestable keeps a transparent object touchable";

    rec.seen.clear();
    EXPECT_FALSE(rt.touch(TouchPhase::began, 10, 10));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"runtime"}))
        << "nothing under the point: only the runtime listener";
}

TEST_F(TouchTest, UnclaimedTouchBubblesThroughSiblingsParentsStageThenRuntime)
{
    auto panel = rt.stage().add<Group>();
    auto lower = square(*panel, 100, 100);
    auto upper = square(*panel, 110, 110);
    rec.watch(*lower, "lower", false);
    rec.watch(*upper, "upper", false);
    rec.watch(*panel, "panel", false);
    rec.watch(rt.stage(), "stage", false);
    rt.addTouchListener([&](const TouchEvent& e) {
        rec.seen.push_back(std::string("runtime:") + touchPhaseName(e.phase));
        // At the runtime level the event has no target, so the true result of touch() also proves
        // that the target was null there.
        return e.target == nullptr;
    });
    EXPECT_TRUE(rt.touch(TouchPhase::began, 120, 120));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"upper:began", "lower:began", "panel:began", "stage:began",
                                                  "runtime:began"}));
}

TEST_F(TouchTest, HitTestFollowsRotationAndShape)
{
    auto bar = square(rt.stage(), 200, 200);
    bar->w = 200;
    bar->h = 20;
    // The bar now covers x 190..210 and y 100..300, which takes in (205, 290) and leaves out (290,
    // 205).
    bar->rotation = 90; // now 20 wide and 200 tall
    auto dot = rt.stage().add<Circle>(50);
    dot->x = 500;
    dot->y = 200;
    rec.watch(*bar, "bar", true);
    rec.watch(*dot, "dot", true);

    rt.touch(TouchPhase::began, 205, 290);
    rt.touch(TouchPhase::began, 290, 205); // where the bar was before turning
    // The point is 45 units off on each axis, 45 * 1.41 or about 64 from the centre, beyond the
    // radius of 50. At 30 units off, the next one is about 42 away and hits.
    rt.touch(TouchPhase::began, 545, 245); // inside the circle's box, outside the circle
    rt.touch(TouchPhase::began, 530, 230);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"bar:began", "dot:began"}));
}

TEST_F(TouchTest, FocusSendsTheRestOfTheTouchToOneObject)
{
    auto knob = square(rt.stage(), 100, 100, 20);
    auto other = square(rt.stage(), 400, 400);
    rec.watch(*other, "other", true);
    std::vector<std::string> knobSeen;
    knob->addTouchListener([&](const TouchEvent& e) {
        // Records the current x and the x where the touch began; the second must stay 100 through
        // all phases.
        knobSeen.push_back(std::string(touchPhaseName(e.phase)) + "@" + std::to_string(int(e.x)) + "," +
                           std::to_string(int(e.xStart)));
        // Focus is taken while the first phase is being delivered and has to hold from the next
        // phase on.
        if (e.phase == TouchPhase::began) rt.setFocus(e.target);
        return true;
    });

    rt.touch(TouchPhase::began, 100, 100);
    rt.touch(TouchPhase::moved, 410, 410); // over `other`, yet the knob has the focus
    rt.touch(TouchPhase::ended, 420, 420);
    EXPECT_EQ(knobSeen, (std::vector<std::string>{"began@100,100", "moved@410,100", "ended@420,100"}));
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_EQ(rt.focus(), nullptr) << "the focus ends with the touch";

    // With the focus gone, the same point goes through hit testing again and finds `other`.
    rt.touch(TouchPhase::moved, 410, 410);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"other:moved"}));

    rt.touch(TouchPhase::began, 100, 100);
    // The local `knob` still keeps the object alive, so it is leaving the stage that must end the
    // focus, not destruction.
    knob->removeSelf();
    rec.seen.clear();
    rt.touch(TouchPhase::ended, 410, 410);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"other:ended"}))
        << "a removed focus falls back to normal delivery";
}

TEST_F(TouchTest, ListenerRemovingObjectsDuringDeliveryIsSafe)
{
    auto lower = square(rt.stage(), 100, 100);
    auto upper = square(rt.stage(), 100, 100);
    rec.watch(*lower, "lower", true);
    upper->addTouchListener([&](const TouchEvent& e) {
        // `lower` was also under the point and next in line, so delivery has to notice that it has
        // left the stage since the hit test.
        lower->removeSelf();
        e.target->removeSelf(); // the stage held the last reference
        return false;
    });
    // Leaves the stage as the only owner. The listener's removeSelf() would then destroy the
    // object during its own callback unless delivery holds a reference of its own.
    upper.reset();
    EXPECT_FALSE(rt.touch(TouchPhase::began, 100, 100));
    EXPECT_TRUE(rec.seen.empty()) << "an object removed by an earlier listener is skipped";
}

TEST_F(TouchTest, ShortTouchesMakeTapsCountedWithinTheGap)
{
    auto button = square(rt.stage(), 100, 100);
    std::vector<int> taps;
    button->addTapListener([&](const TapEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });
    int stageTaps = 0;
    // The comma operator counts the tap and then returns true to claim it.
    rt.addTapListener([&](const TapEvent&) { return ++stageTaps, true; });

    rt.touch(TouchPhase::began, 100, 100);
    // A few units of movement still count as a tap.
    rt.touch(TouchPhase::ended, 104, 98);
    clock->advance(300);
    rt.touch(TouchPhase::began, 101, 101);
    rt.touch(TouchPhase::ended, 101, 101);
    clock->advance(600);
    rt.touch(TouchPhase::began, 100, 100);
    rt.touch(TouchPhase::ended, 100, 100);
    rt.touch(TouchPhase::began, 100, 100);
    rt.touch(TouchPhase::ended, 130, 100); // a drag, not a tap
    rt.touch(TouchPhase::began, 100, 100);
    rt.touch(TouchPhase::cancelled, 100, 100);
    // The second tap comes 300 ms after the first and counts as 2; after a further 600 ms the
    // count starts again at 1. The drag of 30 units and the cancelled touch add nothing.
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(stageTaps, 0) << "claimed taps do not reach the runtime";
    // Outside the button, so no object claims the tap and it reaches the runtime's listener.
    rt.touch(TouchPhase::began, 600, 600);
    rt.touch(TouchPhase::ended, 600, 600);
    EXPECT_EQ(stageTaps, 1);
}
