/*
 * Checks how short messages stack up, age, fade and move up as others go. A single frame step
 * serves the whole stack: it starts with the first toast and unregisters with the last, so the
 * tests watch the listener count as well as the toasts. Time comes from the fixture's clock, which
 * makes lifetimes exact to one frame.
 */
#include "game/lib/MessageStack.h"

#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "tests/engine/runtime/RuntimeFixture.h"
#include "tests/game/lib/OverlayValues.h"

namespace {

class MessageStackTest : public RuntimeFixture
{
protected:
    OverlayValues values;
    // Built from the values above it, so it has to be declared after them.
    game::MessageStack stack{rt, values.settings()};

    std::vector<double> ys() const
    {
        std::vector<double> out;
        for (const auto& t : stack.toasts()) out.push_back(t.group->y);
        return out;
    }
    // Runs frames until the stack holds fewer than n toasts; the time it took, or -1.
    double runUntilFewerThan(std::size_t n, double limitMs)
    {
        const double start = clock->milliseconds();
        while (clock->milliseconds() - start < limitMs) {
            // A frame runs before the check, so a success gives a time above zero and cannot be
            // taken for the -1 of a failure.
            frame();
            if (stack.toasts().size() < n) return clock->milliseconds() - start;
        }
        return -1;
    }
};

TEST_F(MessageStackTest, ToastsLiveTheirTimeThenFadeAndTheRestMovesUp)
{
    for (const char* text : {"one", "two", "three", "four"}) stack.show_msg(text);
    ASSERT_EQ(stack.toasts().size(), 4u);
    EXPECT_EQ(stack.toasts()[3].ttl, 7300) << "the fourth toast lives 7000 + 3 x 100 ms";
    EXPECT_EQ(ys(), (std::vector<double>{0, 32, 64, 96}));
    EXPECT_EQ(stack.toasts()[0].group->x, rt.width() / 2);
    EXPECT_EQ(rt.listenerCount(), 1u) << "one step, however many toasts";

    frames(167); // 6958 ms
    EXPECT_EQ(stack.toasts()[0].group->alpha, 1) << "no fading before the time-to-live is over";

    // The oldest fades over 1500 ms once its 7000 ms are over.
    ASSERT_GT(runUntilFewerThan(4, 3000), 0) << "the oldest toast never went away";
    // The first toast's 7000 ms of life plus 1500 ms of fading, give or take a frame.
    EXPECT_NEAR(clock->milliseconds(), 8500, engine::kFrameMs);
    EXPECT_EQ(stack.toasts()[0].txt, "two");
    EXPECT_EQ(ys(), (std::vector<double>{0, 32, 64})) << "the others move up by 32";
    EXPECT_LT(stack.toasts()[0].group->alpha, 1) << "the second started fading at 7100 ms";

    EXPECT_GT(runUntilFewerThan(1, 3000), 0);
    EXPECT_FALSE(stack.stepping()) << "the step unregisters with the last toast";
    EXPECT_EQ(rt.listenerCount(), 0u);
    EXPECT_EQ(stack.group()->numChildren(), 0u);
}

TEST_F(MessageStackTest, RepeatedMessageHurriesTheOlderCopies)
{
    // Each repeat ends the life of the older copies at once and doubles their fading speed. The
    // first copy is hit twice, 1 to 2 to 4, the second once, 1 to 2, and the newest keeps its full
    // 7000 + 2 x 100 ms.
    for (int i = 0; i < 3; ++i) stack.show_msg("saved");
    const auto& t = stack.toasts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].ttl, 7200);
    EXPECT_EQ(t[2].aspeed, 1);
    EXPECT_EQ(t[1].ttl, -1);
    EXPECT_EQ(t[1].aspeed, 2);
    EXPECT_EQ(t[0].ttl, -1);
    EXPECT_EQ(t[0].aspeed, 4);

    // Quadruple speed fades in 375 ms, double in 750 ms; the newest stays.
    runUntilFewerThan(3, 2000);
    EXPECT_NEAR(clock->milliseconds(), 375, engine::kFrameMs);
    runUntilFewerThan(2, 2000);
    EXPECT_NEAR(clock->milliseconds(), 750, engine::kFrameMs);
    ASSERT_EQ(stack.toasts().size(), 1u);
    EXPECT_EQ(stack.toasts()[0].group->y, 0);
    EXPECT_EQ(stack.toasts()[0].group->alpha, 1);
}

TEST_F(MessageStackTest, StepTimeRestartsWhenAToastArrivesAfterAPause)
{
    stack.show_msg("first");
    runUntilFewerThan(1, 10000);
    // The clock moves on without a frame, as the step unregistered with the last toast. If the
    // time of the last step were kept, the next frame would take a whole minute off the new toast.
    clock->advance(60000); // nothing steps meanwhile
    stack.show_msg("later");
    frame();
    EXPECT_EQ(stack.toasts()[0].group->alpha, 1) << "the idle minute must not count against the new toast";
    EXPECT_NEAR(stack.toasts()[0].ttl, 7000 - engine::kFrameMs, 1e-9);
}

} // namespace
