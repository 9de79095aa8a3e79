#include "engine/files/AtomicFile.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {
fs::path freshDir()
{
    fs::path dir = fs::temp_directory_path() / ("od-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
} // namespace

TEST(AtomicFileTest, WritesAndReadsBackCreatingFolders)
{
    const fs::path file = freshDir() / "a" / "b" / "save.json";
    ASSERT_TRUE(engine::writeFileAtomic(file, "first"));
    ASSERT_TRUE(engine::writeFileAtomic(file, "second, longer"));
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), "second, longer");
    EXPECT_FALSE(engine::readWholeFile(file.parent_path() / "missing").has_value());
}

TEST(AtomicFileTest, WriteFailingPartWayKeepsTheOldContent)
{
    const fs::path dir = freshDir();
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(engine::writeFileAtomic(file, "old content"));

    // A file-size limit makes write() fail after the first bytes, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = engine::writeFileAtomic(file, "new content that does not fit");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(ok);
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << "the temporary file must be removed";
}
