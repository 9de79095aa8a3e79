/*
 * Carries out file writes one at a time on a worker thread, or directly in add() while no worker
 * runs. write() and writeIfChanged() each build a Job; add() runs or queues it, and loop() takes
 * queued jobs from the front and hands them to run(). The queue, busy_ and allOk_ are shared under
 * lock_, but run() is called with the lock free, so a slow write or a done callback does not hold
 * up add().
 */
#include "engine/files/BackgroundWriter.h"

#include <algorithm>

namespace engine {

BackgroundWriter::~BackgroundWriter()
{
    stopWorker();
}

void BackgroundWriter::startWorker()
{
    if (worker_.joinable()) return;
    // A flag left over from an earlier stopWorker() would make the new loop() end as soon as its
    // queue ran empty.
    stopping_ = false;
    worker_ = std::thread([this] { loop(); });
}

void BackgroundWriter::stopWorker()
{
    if (!worker_.joinable()) return;
    {
        // Setting the flag under the lock keeps it from falling between the worker's test and its
        // sleep, where the wake-up would be lost.
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool BackgroundWriter::run(const Job& job)
{
    WriteOutcome outcome = WriteOutcome::failed;
    std::string why;
    if (job.content) {
        AtomicFileWriter out(job.file);
        if (!job.content(out))
            why = out.good() ? "the content could not be made" : out.error();
        else if (out.commit())
            outcome = WriteOutcome::written;
        else
            why = out.error();
    } else {
        outcome = writeFileIfChanged(job.file, job.text, &why);
    }
    if (job.done) job.done(outcome, why);
    return outcome != WriteOutcome::failed;
}

void BackgroundWriter::write(std::filesystem::path file, Content content, Done done)
{
    add({std::move(file), std::move(content), {}, std::move(done)});
}

void BackgroundWriter::writeIfChanged(std::filesystem::path file, std::string text, Done done)
{
    add({std::move(file), {}, std::move(text), std::move(done)});
}

void BackgroundWriter::add(Job job)
{
    if (!worker_.joinable()) {
        const bool ok = run(job);
        const std::lock_guard<std::mutex> hold(lock_);
        allOk_ = allOk_ && ok;
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // The latest content of a file replaces one still waiting: only the newest state counts.
        const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&](const Job& waiting) { return waiting.file == job.file; });
        // The newer job takes the old one's place in the queue. A job already being written has
        // left waiting_, so a new write of that file queues behind it.
        if (same != waiting_.end())
            *same = std::move(job);
        else
            waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool BackgroundWriter::wait()
{
    std::unique_lock<std::mutex> hold(lock_);
    // An empty queue is not enough: the job being written has already been taken out, and only
    // busy_ tells of it.
    idle_.wait(hold, [this] { return waiting_.empty() && !busy_; });
    const bool ok = allOk_;
    allOk_ = true;
    return ok;
}

void BackgroundWriter::loop()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) break; // stopping, and nothing is left to write
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        hold.unlock();
        const bool ok = run(job);
        hold.lock();
        busy_ = false;
        allOk_ = allOk_ && ok;
        if (waiting_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace engine
