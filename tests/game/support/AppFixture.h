#pragma once

#include "engine/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace game::test {

// A fresh application on a manual clock with its own documents folder, driven frame by frame.
class AppFixture : public ::testing::Test
{
protected:
    AppFixture()
    {
        app.documentsDir = documents;
        app.resourcesDir = OD_RESOURCES;
        app.runtime = &runtime;
        app.headless = true;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->advance(engine::kFrameMs);
            runtime.step();
        }
    }

    TestFolder folder{"app"};
    const std::filesystem::path documents = folder.path();
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{clock};
    App app;
};

} // namespace game::test
