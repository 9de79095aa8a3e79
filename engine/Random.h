#pragma once

#include <cstdint>

namespace engine {

// The game's one random source. A fixed algorithm (xoshiro256**, seeded through splitmix64)
// so that a seed gives the same sequence on every machine and standard library.
class Random
{
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t nextU64();
    // Uniform in [0, 1).
    double next();
    // Uniform whole number in [lo, hi], both included (lo <= hi).
    long long range(long long lo, long long hi);

private:
    std::uint64_t s_[4]{};
};

} // namespace engine
