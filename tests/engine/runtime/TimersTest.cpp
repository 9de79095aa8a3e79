/*
 * Checks when timers fire, in what order, and what ends them. Timers run only inside a frame's
 * step, so each one fires in the first frame at or after its due time. Callbacks append to a list
 * as they fire, which makes order and repetition visible in a single comparison.
 */
#include "RuntimeFixture.h"
#include "engine/display/Rect.h"

using namespace engine;

class TimersTest : public RuntimeFixture
{
protected:
    std::vector<std::string> fired;
    std::function<void(const TimerEvent&)> note(std::string name)
    {
        // Appends the timer's own firing count, so the second call of "forever" is recorded as
        // "forever2".
        return [this, name](const TimerEvent& e) { fired.push_back(name + std::to_string(e.count)); };
    }
};

TEST_F(TimersTest, DueOrderThenCreationOrderWithinOneFrame)
{
    // At time 40 the due times are 30, 10 and 30. "early" goes first although it was started
    // second, and the two timers due at 30 keep their creation order.
    rt.timers().start(30, note("late"));
    rt.timers().start(10, note("early"));
    rt.timers().start(30, note("tie"));
    rt.timers().start(50, note("next"));
    frame(40); // all but "next" are due in this frame
    EXPECT_EQ(fired, (std::vector<std::string>{"early1", "late1", "tie1"}));
    frame(5);
    EXPECT_EQ(fired.size(), 3u);
    // The clock reaches exactly 50 here, and a timer is due at its time, not only after it.
    frame(5);
    EXPECT_EQ(fired.back(), "next1");
    EXPECT_EQ(rt.timers().count(), 0u) << "one-shot timers end after firing";
}

TEST_F(TimersTest, RepeatingTimersKeepTheirCadenceAndStopAfterTheirIterations)
{
    std::vector<double> times;
    rt.timers().start(
        100, [&](const TimerEvent& e) { times.push_back(e.time); }, 3);
    frames(24);
    EXPECT_EQ(times.size(), 3u);
    // Due at 100, 200, 300: fired by the first frames at or after them.
    EXPECT_NEAR(times[0], 125, 1e-9);
    // Due times stay on multiples of the delay: 200 is met by the fifth frame at 208.3. Counting
    // 100 ms from the late firing at 125 would give 225, and so the sixth frame at 250.
    EXPECT_NEAR(times[1], 208.333, 1e-3);
    EXPECT_NEAR(times[2], 333.333, 1e-3);

    int fast = 0;
    // An iteration count of 0 repeats without end. Periods missed within a frame are dropped, not
    // made up for.
    rt.timers().start(
        1, [&](const TimerEvent&) { ++fast; }, 0);
    frames(5);
    EXPECT_EQ(fast, 5) << "a delay shorter than a frame fires once per frame";
}

TEST_F(TimersTest, CancelFromOutsideOrInsideAndNewTimersWaitForTheNextFrame)
{
    // Captured by reference, since the callback cancels its own timer and the id is known only
    // once start() has returned.
    TimerId forever = 0;
    forever = rt.timers().start(
        10,
        [&](const TimerEvent& e) {
            fired.push_back("forever" + std::to_string(e.count));
            if (e.count == 2) rt.timers().cancel(forever);
            rt.timers().start(0, note("spawned"));
        },
        0);
    const TimerId never = rt.timers().start(10, note("never"));
    EXPECT_TRUE(rt.timers().cancel(never));
    EXPECT_FALSE(rt.timers().cancel(never));
    frame();
    EXPECT_EQ(fired, (std::vector<std::string>{"forever1"}))
        << "a timer started in a step waits for the next";
    frame();
    frame();
    // Frame 2 runs "forever" again, which cancels itself but still starts a second timer, and then
    // the one spawned in frame 1. Frame 3 runs the second spawned timer; each is new and so counts
    // from 1.
    EXPECT_EQ(fired, (std::vector<std::string>{"forever1", "forever2", "spawned1", "spawned1"}));
    EXPECT_FALSE(rt.timers().isActive(forever));
}

TEST_F(TimersTest, OwnedTimersEndSilentlyWithTheirOwner)
{
    auto removedOwner = rt.stage().add<Rect>();
    // Never put on the stage, yet its timer fires: an owner has only to exist. The timer must not
    // keep it alive, or the reset below could not end it.
    auto droppedOwner = std::make_shared<Rect>();
    rt.timers().start(10, note("removed"), 0, removedOwner);
    rt.timers().start(10, note("dropped"), 0, droppedOwner);
    int plain = 0;
    rt.timers().start(
        10, [&] { ++plain; }, 0, removedOwner);
    frame();
    EXPECT_EQ(fired, (std::vector<std::string>{"removed1", "dropped1"}));
    EXPECT_EQ(plain, 1);
    // The local pointer still holds this object, so it is the removal from the stage that ends its
    // two timers.
    removedOwner->removeSelf();
    droppedOwner.reset();
    frame();
    frame();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(rt.timers().count(), 0u);
}
