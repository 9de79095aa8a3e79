/*
 * Turns one seed into a four-word state and draws fractions and whole numbers from it; each draw
 * advances the state.
 */
#include "engine/Random.h"

namespace engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::reseed(std::uint64_t seed)
{
    // splitmix64 advances seed through its reference, so the four words differ and cannot all be
    // zero, a state the generator would never leave.
    for (auto& s : s_) s = splitmix64(seed);
}

std::uint64_t Random::nextU64()
{
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::next()
{
    // The top 53 bits fill a double exactly; the largest result is 1 - 2^-53, never 1.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

long long Random::range(long long lo, long long hi)
{
    if (hi <= lo) return lo;
    // For 1 to 6 the span is 6 and the remainder 0 to 5.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<long long>(nextU64() % span);
}

} // namespace engine
