#pragma once

#include "engine/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"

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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        documents = std::filesystem::temp_directory_path() /
                    ("od-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        app.documentsDir = documents;
        app.resourcesDir = OD_RESOURCES;
        app.runtime = &runtime;
        app.headless = true;
    }
    ~AppFixture() override { std::filesystem::remove_all(documents); }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->advance(engine::kFrameMs);
            runtime.step();
        }
    }

    std::filesystem::path documents;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{clock};
    App app;
};

} // namespace game::test
