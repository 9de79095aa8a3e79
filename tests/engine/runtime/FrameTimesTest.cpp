#include "engine/runtime/FrameTimes.h"

#include <gtest/gtest.h>

using engine::FrameTimes;

TEST(FrameTimesTest, MedianNearestRankPercentileAndWorst)
{
    FrameTimes none;
    EXPECT_EQ(none.figures().worst, 0);

    FrameTimes one;
    one.add(7);
    EXPECT_EQ(one.figures().median, 7);
    EXPECT_EQ(one.figures().p99, 7);

    // 1..100 ms added out of order: the median falls between 50 and 51, the 99th of 100 ranks is 99.
    FrameTimes hundred;
    for (int i = 0; i < 100; ++i) hundred.add((i * 37) % 100 + 1);
    EXPECT_DOUBLE_EQ(hundred.figures().median, 50.5);
    EXPECT_DOUBLE_EQ(hundred.figures().p99, 99);
    EXPECT_DOUBLE_EQ(hundred.figures().worst, 100);

    // One spike among 1000 frames is worst but not p99.
    FrameTimes spike;
    for (int i = 0; i < 999; ++i) spike.add(2);
    spike.add(40);
    EXPECT_EQ(spike.figures().p99, 2);
    EXPECT_EQ(spike.figures().worst, 40);
    EXPECT_EQ(spike.summary("frame work"),
              "frame work: 1000 frames, median 2.000 ms, p99 2.000 ms, worst 40.000 ms");
}
