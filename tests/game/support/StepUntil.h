#pragma once

namespace game::test {

// Runs `step` until the condition holds, at most `limit` times; whether it held. The condition is
// asked once per step (and once more after the last), so it may record what it sees.
template <class Step, class Condition> bool stepUntil(int limit, Step step, Condition holds)
{
    for (int i = 0; i < limit; ++i) {
        if (holds()) return true;
        step();
    }
    return holds();
}

} // namespace game::test
