/*
 * Names each folder after the process id, a running number and the current test, so parallel test
 * processes and several folders in one test stay apart.
 */
#pragma once

// A fresh folder under the system's temporary folder, deleted with the object.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testsupport {

class TempDir
{
public:
    TempDir()
    {
        static int serial = 0;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "od-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        if (test) name += std::string("-") + test->name();
        // Parameterised tests have a slash in their names, which would otherwise create nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        // With an error code, a failed delete does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
