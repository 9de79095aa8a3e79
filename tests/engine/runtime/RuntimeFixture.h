#pragma once

#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

// A runtime on a manual clock; frame() advances one frame's time and steps.
class RuntimeFixture : public testing::Test
{
protected:
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt{clock};

    void frame(double ms = engine::kFrameMs)
    {
        clock->advance(ms);
        rt.step();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
};
