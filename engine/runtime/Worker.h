#pragma once

// Worker: runs jobs on threads of its own, taken in the order they were posted, and hands each
// job's follow-up back to the thread that calls poll() (the game's, once per frame), so follow-ups
// may touch game state and log. With one thread jobs also end in that order; with more they may
// end in any order, and so may their follow-ups run. Until start(), a job and its follow-up run at
// once on the caller's thread.
//
//   worker.start(2);
//   auto bytes = std::make_shared<std::string>();
//   worker.post([bytes] { *bytes = encode(); }, [bytes] { log("encoded"); });
//   ... worker.poll() once a frame ...
//   worker.finish();   // waits for every job and runs the follow-ups

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Worker
{
public:
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Finishes the jobs posted (their follow-ups do not run) and ends the thread.
    ~Worker();

    // From now on jobs run on `threads` threads of the worker's (at least one).
    void start(int threads = 1);
    bool background() const { return !threads_.empty(); }
    // `job` runs on the worker; `then`, when given, on the polling thread after it.
    void post(std::function<void()> job, std::function<void()> then = {});
    // Runs the follow-ups of the jobs that have finished.
    void poll();
    // Waits for every job posted so far and runs their follow-ups.
    void finish();
    // Jobs posted whose follow-up has not run yet.
    std::size_t pending() const;

private:
    struct Job
    {
        std::function<void()> job, then;
    };
    void run();

    mutable std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<std::function<void()>> done_;
    std::size_t pending_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine
