// Copies of one battle on different machines must compute alike: the build keeps a * b + c as
// two roundings, never one fused multiply-add, even where the target offers one.

#include <gtest/gtest.h>

namespace {

// Built for a target with fused multiply-adds, so only the build's flags keep them out.
[[gnu::target("fma"), gnu::noinline]] double mulAdd(double a, double b, double c)
{
    return a * b + c;
}

TEST(FloatContractionTest, AMultiplyAddRoundsTheProductBeforeTheSum)
{
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no fused multiply-add";
    // (1 + 2^-27)(1 - 2^-27) = 1 - 2^-54 rounds to 1, so the sum is 0; fused it would be -2^-54.
    volatile double a = 1 + 0x1p-27, b = 1 - 0x1p-27, c = -1;
    EXPECT_EQ(mulAdd(a, b, c), 0.0);
}

} // namespace
