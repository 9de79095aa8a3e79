/*
 * Checks on real files that a write replaces its target completely or leaves it alone, that
 * reading gives a reason for failure, and that broken files are set aside under separate names.
 * The tests share one temporary folder per process, emptied by each freshDir() call. Where the
 * outcome alone cannot show how a write went, they look at the paths given to fsync or at the
 * file's inode.
 */
#include "engine/files/AtomicFile.h"

#include "SyncSpy.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
fs::path freshDir()
{
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so a second call deletes what the first caller made.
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
    // Only the soft limit is lowered: the hard one stays, so the process may raise it back
    // afterwards. With the signal ignored, going past 4 bytes makes write() return an error
    // instead of ending the process.
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is checked only after the limit is restored, because the limit holds for the
    // whole process and would also cut short a test log written to a file.
    const bool ok = engine::writeFileAtomic(file, "new content that does not fit");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(ok);
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << "the temporary file must be removed";
}

TEST(AtomicFileTest, TheContentIsOnTheDiskBeforeItTakesTheTargetsName)
{
    const fs::path file = freshDir() / "save.json";
    testsupport::forgetSyncedFiles();
    ASSERT_TRUE(engine::writeFileAtomic(file, "content"));
    const auto synced = testsupport::syncedFiles();
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0].parent_path(), file.parent_path());
    // The spy notes the name a file has at the moment of the flush. A name still starting with
    // save.json.tmp therefore shows that the rename had not happened yet.
    EXPECT_EQ(synced[0].filename().string().rfind("save.json.tmp", 0), 0u)
        << synced[0] << ": the temporary file is flushed, then renamed";
}

TEST(AtomicFileTest, ReadingSaysWhyAFileCannotBeRead)
{
    const fs::path dir = freshDir();
    std::string why;
    EXPECT_FALSE(engine::readWholeFile(dir, &why));
    EXPECT_EQ(why, "it is a folder, not a file");
    EXPECT_FALSE(engine::readWholeFile(dir / "missing", &why));
    EXPECT_EQ(why, "No such file or directory");
    ASSERT_TRUE(engine::writeFileAtomic(dir / "empty", ""));
    EXPECT_EQ(engine::readWholeFile(dir / "empty").value_or("?"), "") << "an empty file reads as empty";
}

TEST(AtomicFileTest, WritingOnlyWhenChangedLeavesAnEqualFileAlone)
{
    const fs::path file = freshDir() / "lang.settings";
    // A replacement renamed into place brings its own inode, so an unchanged number shows that the
    // same file is still there, which comparing contents could not tell.
    const auto inode = [&] {
        struct stat info
        {
        };
        ::stat(file.c_str(), &info);
        return info.st_ino;
    };
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ru"})"), engine::WriteOutcome::written);
    const auto first = inode();
    testsupport::forgetSyncedFiles();
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ru"})"), engine::WriteOutcome::unchanged);
    EXPECT_EQ(inode(), first) << "the file was not replaced";
    EXPECT_TRUE(testsupport::syncedFiles().empty()) << "nothing was flushed";
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ko"})"), engine::WriteOutcome::written);
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), R"({"current_id":"ko"})");
    EXPECT_EQ(engine::writeFileIfChanged(file / "below-a-file", "x"), engine::WriteOutcome::failed);
}

TEST(AtomicFileTest, EveryBrokenCopyKeepsItsOwnName)
{
    const fs::path dir = freshDir();
    const fs::path file = dir / "save04.json";
    // Each round puts a new file under the name that keepAside() has just freed. The first copy
    // gets .broken without a number, and the next ones count from 2.
    for (const char* text : {"{first", "{second", "{third"}) {
        ASSERT_TRUE(engine::writeFileAtomic(file, text));
        ASSERT_TRUE(engine::keepAside(file));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken").value_or("?"), "{first");
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken2").value_or("?"), "{second");
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken3").value_or("?"), "{third");

    std::string why;
    EXPECT_FALSE(engine::keepAside(dir / "missing.json", &why));
    EXPECT_EQ(why, "No such file or directory");
}
