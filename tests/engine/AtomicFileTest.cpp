/*
 * Checks the engine's file helpers in a real temporary folder: writes that replace a file whole or
 * leave it alone, reads, and setting broken files aside. Beyond the return values, the tests look
 * at what is left on the disk, such as content, names, mode and inode. The order of flushes comes
 * from a list that the whole process shares, so a test empties that list just before the write it
 * measures. Failures are provoked by real conditions, such as a size limit or a path below a
 * regular file.
 */
#include "engine/files/AtomicFile.h"

#include "SyncSpy.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Each test's own folder, removed after it.
class AtomicFileTest : public testing::Test
{
protected:
    const fs::path& freshDir() const { return temp.path(); }
    testsupport::TempDir temp;
};

// Returns a set because directory_iterator gives entries in no specified order. Folders are listed
// as well as files.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}
} // namespace

TEST_F(AtomicFileTest, WritesAndReadsBackCreatingFolders)
{
    // Neither a nor b exists yet, so the first write has to make two levels of folders. The second
    // one replaces an existing file.
    const fs::path file = freshDir() / "a" / "b" / "save.json";
    ASSERT_TRUE(engine::writeFileAtomic(file, "first"));
    ASSERT_TRUE(engine::writeFileAtomic(file, "second, longer"));
    // The "?" stands for a failed read, so a failure shows up as a mismatch instead of an
    // exception.
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), "second, longer");
    EXPECT_FALSE(engine::readWholeFile(file.parent_path() / "missing").has_value());
}

TEST_F(AtomicFileTest, WriteFailingPartWayKeepsTheOldContent)
{
    const fs::path dir = freshDir();
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(engine::writeFileAtomic(file, "old content"));

    // A file-size limit makes write() fail after the first bytes, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. An unprivileged process can raise it again up to the hard
    // limit, but could not raise a lowered hard limit.
    rlimit small = old;
    // The new text has 29 bytes, so at most 4 of them can be stored before writing fails. SIGXFSZ
    // is ignored above because its default action would end the process.
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, since the limit holds for the whole process and has to
    // be lifted before anything else writes to a file.
    const bool ok = engine::writeFileAtomic(file, "new content that does not fit");
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(ok);
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << "the temporary file must be removed";
}

TEST_F(AtomicFileTest, TheContentIsOnTheDiskBeforeItTakesTheTargetsName)
{
    const fs::path file = freshDir() / "save.json";
    testsupport::forgetSyncedFiles();
    ASSERT_TRUE(engine::writeFileAtomic(file, "content"));
    const auto synced = testsupport::syncedFiles();
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0].parent_path(), file.parent_path());
    // rfind with position 0 matches at the start only, so this is a prefix test that leaves the
    // rest of the temporary name open.
    EXPECT_EQ(synced[0].filename().string().rfind("save.json.tmp", 0), 0u)
        << synced[0] << ": the temporary file is flushed, then renamed";
    // The rename is an entry in the folder. Without this second flush, a power cut could lose the
    // new name although the content is on the disk.
    EXPECT_EQ(synced[1], fs::canonical(file.parent_path())) << "then the folder, which holds the new name";
}

// The target stands last in the list of names, so the stale files already lie beside it when it is
// written for the first time.
TEST_F(AtomicFileTest, StaleTemporaryFilesOfTheTargetGoBeforeItsFirstWrite)
{
    const fs::path dir = freshDir();
    // As a kill during a save leaves them, beside names that are not ours to remove.
    for (const char* name :
         {"save04.json.tmpA1b2C3", "save04.json.tmpzzzzzz", "save04.json.tmpA1b2",
          "save04.json.tmpA1b2C3.png", "map1.json.tmpQwErTy", "xsave04.json.tmpA1b2C3", "save04.json"})
        ASSERT_TRUE(engine::writeFileAtomic(dir / name, "old"));
    fs::create_directory(dir / "save04.json.tmpFOLDER");
    ASSERT_TRUE(engine::writeFileAtomic(dir / "save04.json", "new"));
    // Two names are gone, those with exactly six characters after save04.json.tmp. A file stays
    // when it has only four, when more follows the six, or when its name begins differently. The
    // folder stays although its ending has six characters too.
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"save04.json", "save04.json.tmpA1b2",
                                                   "save04.json.tmpA1b2C3.png", "map1.json.tmpQwErTy",
                                                   "xsave04.json.tmpA1b2C3", "save04.json.tmpFOLDER"}));
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json").value_or(""), "new");
}

TEST_F(AtomicFileTest, AFileWrittenAgainKeepsItsMode)
{
    const fs::path file = freshDir() / "save04.json";
    ASSERT_TRUE(engine::writeFileAtomic(file, "first"));
    // Replacing a file brings in a new one with a mode of its own, so the old mode has to be
    // carried over. 0644 is also what a new file commonly gets under umask 022; 0640 and 0604 rule
    // out that coincidence.
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0604)}) {
        fs::permissions(file, mode);
        ASSERT_TRUE(engine::writeFileAtomic(file, "again"));
        EXPECT_EQ(fs::status(file).permissions(), mode);
    }
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhy)
{
    const fs::path blocker = freshDir() / "not-a-folder";
    ASSERT_TRUE(engine::writeFileAtomic(blocker, "x"));
    std::string why;
    EXPECT_FALSE(engine::writeFileAtomic(blocker / "save04.json", "content", &why));
    EXPECT_EQ(why, "cannot create a temporary file: Not a directory");
    // Cleared so that the same text below can only come from the second call.
    why.clear();
    EXPECT_EQ(engine::writeFileIfChanged(blocker / "settings", "content", &why),
              engine::WriteOutcome::failed);
    EXPECT_EQ(why, "cannot create a temporary file: Not a directory");
}

TEST_F(AtomicFileTest, ReadingSaysWhyAFileCannotBeRead)
{
    const fs::path dir = freshDir();
    std::string why;
    // On Linux a folder can be opened for reading and only the read itself fails, so this case has
    // a message of its own.
    EXPECT_FALSE(engine::readWholeFile(dir, &why));
    EXPECT_EQ(why, "it is a folder, not a file");
    EXPECT_FALSE(engine::readWholeFile(dir / "missing", &why));
    EXPECT_EQ(why, "No such file or directory");
    ASSERT_TRUE(engine::writeFileAtomic(dir / "empty", ""));
    // With an empty fallback a failed read would pass here; the "?" keeps the two apart.
    EXPECT_EQ(engine::readWholeFile(dir / "empty").value_or("?"), "") << "an empty file reads as empty";
}

TEST_F(AtomicFileTest, WritingOnlyWhenChangedLeavesAnEqualFileAlone)
{
    const fs::path file = freshDir() / "lang.settings";
    // A replacement is created while the old file still exists, so it has to get another inode
    // number. Equal numbers therefore mean that the file stayed in place.
    const auto inode = [&] {
        struct stat info
        {
        };
        ::stat(file.c_str(), &info);
        return info.st_ino;
    };
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ru"})"), engine::WriteOutcome::written);
    const auto first = inode();
    // The first write was flushed too, so its entries have to go before the second call is judged.
    testsupport::forgetSyncedFiles();
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ru"})"), engine::WriteOutcome::unchanged);
    EXPECT_EQ(inode(), first) << "the file was not replaced";
    EXPECT_TRUE(testsupport::syncedFiles().empty()) << "nothing was flushed";
    EXPECT_EQ(engine::writeFileIfChanged(file, R"({"current_id":"ko"})"), engine::WriteOutcome::written);
    EXPECT_EQ(engine::readWholeFile(file).value_or("?"), R"({"current_id":"ko"})");
    EXPECT_EQ(engine::writeFileIfChanged(file / "below-a-file", "x"), engine::WriteOutcome::failed);
}

TEST_F(AtomicFileTest, EveryBrokenCopyKeepsItsOwnName)
{
    const fs::path dir = freshDir();
    const fs::path file = dir / "save04.json";
    for (const char* text : {"{first", "{second", "{third"}) {
        ASSERT_TRUE(engine::writeFileAtomic(file, text));
        // Moves the file away, so each round writes save04.json anew and the next broken copy
        // meets the names already taken.
        ASSERT_TRUE(engine::keepAside(file));
    }
    EXPECT_FALSE(fs::exists(file));
    // The oldest copy has the plain ending and later ones count from 2, so no copy overwrites an
    // earlier one.
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken").value_or("?"), "{first");
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken2").value_or("?"), "{second");
    EXPECT_EQ(engine::readWholeFile(dir / "save04.json.broken3").value_or("?"), "{third");

    std::string why;
    EXPECT_FALSE(engine::keepAside(dir / "missing.json", &why));
    EXPECT_EQ(why, "No such file or directory");
}
