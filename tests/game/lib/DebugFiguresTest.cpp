/*
 * Feeds frame durations to the debug figures and reads back their text lines. frame() adds up time
 * and returns true once about a second is full, and the measuring callback runs at that same pace.
 * A separate test compares the resident memory of the process before and after a large write.
 */
#include "game/lib/DebugFigures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(DebugFiguresTest, SteadyFrameRateReads24Or25AndTheRemainderCarries)
{
    int measured = 0;
    game::DebugFigures figures([&] {
        ++measured;
        return game::LoadFigures{};
    });
    std::vector<std::string> fpsLines;
    // 480 frames of 41.67 ms make 20 s, hence 19 or 20 updates: the last one may fall just short.
    for (int frame = 0; frame < 24 * 20; ++frame)
        if (figures.frame(1000.0 / 24)) fpsLines.push_back(figures.lines()[0]);
    ASSERT_GE(fpsLines.size(), 19u);
    EXPECT_LE(fpsLines.size(), 20u);
    for (const std::string& line : fpsLines) EXPECT_TRUE(line == "fps: 24" || line == "fps: 25") << line;
    EXPECT_EQ(measured, int(fpsLines.size())) << "figures are measured once per update, not per frame";
}

TEST(DebugFiguresTest, FiguresShowTheCurrentValueAndThePeak)
{
    const std::vector<game::LoadFigures> series = {{40, 2, 10, 3}, {90, 8, 25, 7}, {60, 1, 12, 5}};
    std::size_t next = 0;
    // Each call hands out the next entry, so a measurement in the constructor would shift every
    // result and run past the series.
    game::DebugFigures figures([&] { return series[next++]; });
    EXPECT_EQ(figures.lines()[3], "---");
    EXPECT_EQ(figures.lines()[4], "---");
    // One frame of 1001 ms fills a period alone, which gives fps 1.
    for (int second = 0; second < 3; ++second) ASSERT_TRUE(figures.frame(1001));
    EXPECT_EQ(figures.lines()[0], "fps: 1");
    EXPECT_EQ(figures.lines()[1], "core: 60/90");
    EXPECT_EQ(figures.lines()[2], "tex: 1/8");
    EXPECT_EQ(figures.lines()[3], "G: 12/25");
    EXPECT_EQ(figures.lines()[4], "L: 5/7");
}

TEST(DebugFiguresTest, ResidentMemoryFollowsWhatTheProcessTouches)
{
    const long long before = game::residentMegabytes();
    EXPECT_GT(before, 0) << "/proc/self/statm could not be read";
    const std::size_t bytes = 96u << 20;
    std::unique_ptr<char[]> block(new char[bytes]);
    // Linux backs fresh pages with memory when they are first written, so this fill is what raises
    // the resident size. The limit of 80 leaves 16 MB of slack.
    std::memset(block.get(), 1, bytes);
    EXPECT_GE(game::residentMegabytes() - before, 80) << "96 MB written should be resident";
    EXPECT_EQ(block[bytes - 1], 1);
}

} // namespace
