#pragma once

#include <algorithm>

namespace relay {

// At most `rate` takes per second on average, and `burst` at once after a quiet spell.
class TokenBucket
{
public:
    TokenBucket() = default;
    TokenBucket(double rate, double burst, double nowMs)
        : rate_(rate), burst_(burst), tokens_(burst), at_(nowMs)
    {
    }

    bool take(double nowMs)
    {
        tokens_ = std::min(burst_, tokens_ + std::max(0.0, nowMs - at_) * rate_ / 1000);
        at_ = nowMs;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double rate_ = 0, burst_ = 0, tokens_ = 0, at_ = 0;
};

} // namespace relay
