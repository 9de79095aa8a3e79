/*
 * Checks a writer that takes file writes from its caller and runs them on a worker thread after
 * startWorker(), or at once without it. A write consists of a path, a function or text that gives
 * the content, and optionally a callback for the outcome. The fixture gathers outcomes under a
 * lock, since callbacks may run on the worker. The tests read them without the lock, but only
 * after wait() or the writer's destructor has let the work finish.
 */
#include "engine/files/BackgroundWriter.h"

#include "tests/support/TempDir.h"

#include <future>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using engine::BackgroundWriter;
using engine::WriteOutcome;

namespace {

// The text is captured by value because the function may run on the worker after the caller's
// string is gone. Its result decides whether the write counts as successful.
BackgroundWriter::Content text(std::string content)
{
    return [content](AtomicFileWriter& out) { return out.write(content); };
}

std::string read(const fs::path& file)
{
    return engine::readWholeFile(file).value_or("<none>");
}

class BackgroundWriterTest : public testing::Test
{
protected:
    // Records the outcomes by file name; `done` runs on the worker.
    BackgroundWriter::Done record(const std::string& name)
    {
        // Holds a pointer to the fixture, so the writer has to end first. Each test keeps its
        // writer as a local variable, which is destroyed before the fixture.
        return [this, name](WriteOutcome outcome, const std::string&) {
            const std::lock_guard<std::mutex> hold(lock);
            outcomes[name].push_back(outcome);
        };
    }

    testsupport::TempDir dir;
    std::mutex lock;
    std::map<std::string, std::vector<WriteOutcome>> outcomes;
};

} // namespace

TEST_F(BackgroundWriterTest, WritesOffTheCallersThreadAndOnlyTheLatestWaitingStateOfAFile)
{
    BackgroundWriter writer;
    writer.startWorker();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> writtenOn;
    // The first write holds the worker until the test lets it go.
    writer.write(dir / "first.json", [&](AtomicFileWriter& out) {
        // A promise takes a value only once, so this content function must not be run twice.
        writtenOn.set_value(std::this_thread::get_id());
        released.wait();
        return out.write("first");
    });
    // The worker is held, so all three states have to wait: "two" takes the place of "one", and
    // "three" that of "two". One write and one outcome remain.
    for (const char* state : {"one", "two", "three"})
        writer.write(dir / "save.json", text(state), record("save"));
    EXPECT_FALSE(fs::exists(dir / "save.json")) << "write() hands over and returns at once";
    // get() blocks until the first write has begun, so the thread id is there to compare.
    EXPECT_NE(writtenOn.get_future().get(), std::this_thread::get_id());

    release.set_value();
    EXPECT_TRUE(writer.wait());
    EXPECT_EQ(read(dir / "first.json"), "first");
    EXPECT_EQ(read(dir / "save.json"), "three");
    EXPECT_EQ(outcomes["save"], std::vector<WriteOutcome>{WriteOutcome::written})
        << "the states that waited behind a newer one were never written";
}

TEST_F(BackgroundWriterTest, WaitTellsOfAFailureOnceAndTheOldContentStays)
{
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "worker" : "at once");
        BackgroundWriter writer;
        if (threaded) writer.startWorker();
        ASSERT_TRUE(engine::writeFileAtomic(dir / "save.json", "old"));
        // The bytes are handed out before the function returns false, so this is a failure after
        // part of the content was produced.
        writer.write(
            dir / "save.json", [](AtomicFileWriter& out) { return out.write("half") && false; },
            record("save"));
        ASSERT_TRUE(engine::writeFileAtomic(dir / "blocked", "a file"));
        writer.write(dir / "blocked" / "x", text("x")); // a folder path under a file: cannot be made
        // Two writes failed, one by its own result and one by its path, yet a single wait()
        // reports them together.
        EXPECT_FALSE(writer.wait());
        EXPECT_EQ(read(dir / "save.json"), "old");
        // The map outlives the round, so in the second one it still holds the first round's
        // failure; only the last entry counts.
        EXPECT_EQ(outcomes["save"].back(), WriteOutcome::failed);
        writer.write(dir / "save.json", text("new"));
        EXPECT_TRUE(writer.wait()) << "a failure is told once";
        EXPECT_EQ(read(dir / "save.json"), "new");
        fs::remove(dir / "blocked");
    }
}

TEST_F(BackgroundWriterTest, AnUnchangedSmallFileIsLeftAloneAndStoppingWritesWhatWaits)
{
    {
        BackgroundWriter writer;
        writer.startWorker();
        writer.writeIfChanged(dir / "settings.json", R"({"scale":2})", record("settings"));
        writer.writeIfChanged(dir / "other.json", "x");
        // Without this wait the second settings write could replace the first while it is still
        // queued, and there would be one outcome instead of two.
        EXPECT_TRUE(writer.wait());
        writer.writeIfChanged(dir / "settings.json", R"({"scale":2})", record("settings"));
        writer.write(dir / "last.json", text("last"));
    } // the destructor waits for both
    EXPECT_EQ(outcomes["settings"],
              (std::vector<WriteOutcome>{WriteOutcome::written, WriteOutcome::unchanged}));
    EXPECT_EQ(read(dir / "last.json"), "last");
}
