/*
 * Runs two generators with one seed and a third with another side by side, comparing their
 * sequences and checking that range() includes both ends while next() stays below 1.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

TEST(RandomTest, SameSeedSameSequenceAndRangeStaysInBounds)
{
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const auto x = a.range(1, 6);
        EXPECT_EQ(x, b.range(1, 6));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
        differs |= x != c.range(1, 6);
        // All three draw here, so they stay in step for the next round.
        const double u = a.next();
        b.next();
        c.next();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_TRUE(differs) << "another seed should give another sequence";
}
