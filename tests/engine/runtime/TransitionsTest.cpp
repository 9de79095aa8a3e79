/*
 * Steps a runtime's transitions frame by frame and compares the values they write, the callbacks
 * they fire and the number still alive with figures worked out by hand. A transition is queued
 * through rt.transitions().to and nothing moves until frame runs a step, so assertions between
 * frames show the state at exact times. Parameterised tests check the easing curves by name,
 * without a runtime.
 */
#include "RuntimeFixture.h"
#include "engine/Log.h"
#include "engine/display/Rect.h"

using namespace engine;

class TransitionsTest : public RuntimeFixture
{
protected:
    std::shared_ptr<Rect> box = rt.stage().add<Rect>(10, 10);
    TransitionOptions over(double time, double delay = 0)
    {
        TransitionOptions o;
        o.time = time;
        o.delay = delay;
        return o;
    }
};

TEST_F(TransitionsTest, MovesPropertiesAlongTheEasingAfterTheDelay)
{
    box->x = 100;
    auto o = over(200, 100);
    o.easing = easing::inQuad;
    std::vector<std::string> events;
    o.onStart = [&] { events.push_back("start@" + std::to_string(int(box->x))); };
    o.onComplete = [&] { events.push_back("complete@" + std::to_string(int(box->x))); };
    rt.transitions().to(box, {{"x", 300}, {"alpha", 0}}, o);

    box->x = 0; // start values are read when the delay has passed
    frame(50);
    EXPECT_EQ(box->x, 0);
    frame(50);  // t = 100: begins
    frame(100); // half way: inQuad gives a quarter
    // Progress is 100 / 200 = 0.5 and its square 0.25, so x is 0 + 300 * 0.25 = 75 and alpha falls
    // from 1 to 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(box->x, 75);
    EXPECT_DOUBLE_EQ(box->alpha, 0.75);
    frame(150); // overshoot in time still lands exactly on the target
    EXPECT_EQ(box->x, 300);
    EXPECT_EQ(box->alpha, 0);
    // The start event reads 0, the value set after queueing, and the completion reads 300, so the
    // target is written before onComplete runs.
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "complete@300"}));
    EXPECT_EQ(rt.transitions().count(), 0u);
}

TEST_F(TransitionsTest, GetterSetterPairAndZeroTimeCompleteOnTheNextStep)
{
    double volume = 1;
    int done = 0;
    auto o = over(0);
    o.onComplete = [&] { ++done; };
    rt.transitions().to([&] { return volume; }, [&](double v) { volume = v; }, 0.25, o);
    EXPECT_EQ(volume, 1) << "nothing moves before a step";
    frame();
    EXPECT_EQ(volume, 0.25);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionsTest, CancelledAndRemovedObjectsEndWithoutCompletion)
{
    int completions = 0;
    auto o = over(100);
    o.onComplete = [&] { ++completions; };
    const TransitionId a = rt.transitions().to(box, {{"y", 100}}, o);
    rt.transitions().to(box, {{"xScale", 2}}, o);
    auto other = rt.stage().add<Rect>();
    rt.transitions().to(other, {{"rotation", 90}}, o);
    double owned = 0;
    rt.transitions().to([&] { return owned; }, [&](double v) { owned = v; }, 1, o, other);

    frame(50);
    EXPECT_TRUE(rt.transitions().cancel(a));
    // Only the xScale transition of box is left to count, because a was cancelled just before.
    EXPECT_EQ(rt.transitions().cancelAll(box.get()), 1);
    other->removeSelf();
    // Another 100 ms would carry a surviving transition past its end, so values left at the half
    // and zero completions show that none ran on.
    frame(100);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(box->y, 50) << "a cancelled transition leaves the value where it was";
    EXPECT_DOUBLE_EQ(other->rotation, 45);
    EXPECT_DOUBLE_EQ(owned, 0.5) << "an owned getter/setter transition ends with its owner";
    EXPECT_EQ(rt.transitions().count(), 0u);
}

TEST_F(TransitionsTest, UnknownPropertiesAreLoggedAndSkipped)
{
    LogCapture logs;
    EXPECT_EQ(rt.transitions().to(box, {{"hue", 1}}, over(10)), 0u);
    EXPECT_TRUE(logs.contains("\"hue\""));
    EXPECT_NE(rt.transitions().to(box, {{"hue", 1}, {"width", 40}}, over(10)), 0u);
    frame();
    EXPECT_EQ(box->w, 40);
}

TEST_F(TransitionsTest, CompletionMayChainAnotherTransition)
{
    auto o = over(100);
    // The chained transition is queued from inside a step and gets no time from it: x is still 100
    // after that frame and 50 after another 50 ms.
    o.onComplete = [&] { rt.transitions().to(box, {{"x", 0}}, over(100)); };
    rt.transitions().to(box, {{"x", 100}}, o);
    frame(100);
    EXPECT_EQ(box->x, 100);
    frame(50);
    EXPECT_DOUBLE_EQ(box->x, 50);
}

struct EasingCase
{
    const char* name;
    double p, expected;
};

class EasingTest : public testing::TestWithParam<EasingCase>
{
};

TEST_P(EasingTest, PennerValues)
{
    const EasingCase& c = GetParam();
    const Easing e = easingByName(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_NEAR(e(c.p), c.expected, 1e-7) << c.name << "(" << c.p << ")";
    // The ends are held to a tighter tolerance than the table. A bare 2^(10(p - 1)) would give
    // about 0.00098 at p = 0, so the expo curves need exact ends.
    EXPECT_NEAR(e(0), 0, 1e-12) << c.name;
    EXPECT_NEAR(e(1), 1, 1e-12) << c.name;
}

// The combined curves run each half at half scale: inOutQuad at 0.25 is inQuad(0.5) / 2 = 0.125,
// while outInQuad there is outQuad(0.5) / 2 = 0.375. The index in the test name keeps repeated
// curve names unique.
INSTANTIATE_TEST_SUITE_P(
    Table, EasingTest,
    testing::Values(EasingCase{"linear", 0.3, 0.3}, EasingCase{"inQuad", 0.5, 0.25},
                    EasingCase{"outQuad", 0.5, 0.75}, EasingCase{"inOutQuad", 0.25, 0.125},
                    EasingCase{"inOutQuad", 0.75, 0.875}, EasingCase{"outInQuad", 0.25, 0.375},
                    EasingCase{"outInQuad", 0.75, 0.625}, EasingCase{"inExpo", 0.5, 0.03125},
                    EasingCase{"outExpo", 0.5, 0.96875}, EasingCase{"inOutExpo", 0.25, 0.015625},
                    EasingCase{"outInExpo", 0.25, 0.484375}, EasingCase{"inBack", 0.5, -0.0876975},
                    EasingCase{"outBack", 0.5, 1.0876975}, EasingCase{"inOutBack", 0.25, -0.09968184},
                    EasingCase{"outInBack", 0.25, 0.54384875}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST(EasingNamesTest, UnknownNameHasNoEasing)
{
    EXPECT_EQ(easingByName("inSine"), nullptr);
}
