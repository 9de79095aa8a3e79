#pragma once

// BackgroundWriter: writes files off the game's thread, each through the atomic writer. The
// content is made by a function that runs on the worker (so the caller hands over only what it
// has cheaply at hand); of several writes of one file still waiting, only the latest is written.
// Without a worker (the default, and in tests that never start one) a write happens at once on
// the caller's thread, through the same code.
//
//   writer.startWorker();
//   writer.write(documents / "save04.json", [text](AtomicFileWriter& out) { return out.write(text); },
//                [](WriteOutcome r, const std::string& why) { log(r == WriteOutcome::written ? "ok" : why);
//                });
//   writer.wait();                                            // at quit: every write has ended

#include "engine/files/AtomicFile.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class BackgroundWriter
{
public:
    // Writes the content into the writer; false gives up (the old file stays).
    using Content = std::function<bool(AtomicFileWriter&)>;
    // The outcome of a write that was made, and why it failed ("" when it did not); a write
    // replaced by a later one has none.
    using Done = std::function<void(WriteOutcome, const std::string& why)>;

    BackgroundWriter() = default;
    // Writes what is still waiting, then stops the worker.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void startWorker();
    // Waits for the writes handed over, then writes at once again.
    void stopWorker();
    bool threaded() const { return worker_.joinable(); }

    void write(std::filesystem::path file, Content content, Done done = {});
    // A small file (settings) that is left alone when it already holds exactly the text.
    void writeIfChanged(std::filesystem::path file, std::string text, Done done = {});
    // Blocks until every write handed over so far has ended; true when each of them that was
    // made (since the last wait) succeeded.
    bool wait();

private:
    struct Job
    {
        std::filesystem::path file;
        Content content; // or, when unset, the text
        std::string text;
        Done done;
    };
    static bool run(const Job& job);
    void add(Job job);
    void loop();

    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<Job> waiting_; // at most one per file
    bool busy_ = false;
    bool stopping_ = false;
    bool allOk_ = true;
    std::thread worker_;
};

} // namespace engine
