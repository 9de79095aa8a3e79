#pragma once

#include "game/shell/App.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace game::test {

// An empty folder of the current test's own, removed with the object.
class TestFolder
{
public:
    explicit TestFolder(const std::string& kind)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '-';
        path_ =
            std::filesystem::temp_directory_path() / ("od-" + kind + "-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove(path_.parent_path(), ec); // only when no other test's folder is left
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Empty "documents" and "resources/maps" folders inside, for an App of the test's own.
    void holdFoldersOf(App& app) const
    {
        std::filesystem::create_directories(path_ / "documents");
        std::filesystem::create_directories(path_ / "resources" / "maps");
        app.documentsDir = path_ / "documents";
        app.resourcesDir = path_ / "resources";
    }

private:
    std::filesystem::path path_;
};

} // namespace game::test
