/*
 * Passes jobs to the threads through queue_ and their follow-ups back through done_, both guarded
 * by lock_. pending_ counts a job from post() until poll() takes its follow-up; busy_ counts the
 * jobs running now. Jobs and follow-ups run with the lock released, so they may call post()
 * themselves.
 */
#include "engine/runtime/Worker.h"

#include <algorithm>

namespace engine {

Worker::~Worker()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void Worker::start(int threads)
{
    if (!threads_.empty()) return;
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

void Worker::post(std::function<void()> job, std::function<void()> then)
{
    if (threads_.empty()) {
        if (job) job();
        if (then) then();
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back({std::move(job), std::move(then)});
        ++pending_;
    }
    wake_.notify_one();
}

void Worker::run()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and every job done
        Job next = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        hold.unlock();
        if (next.job) next.job();
        hold.lock();
        --busy_;
        // An empty follow-up is queued too, since poll() lowers pending_ by the size of done_.
        done_.push_back(next.then ? std::move(next.then) : std::function<void()>{});
        idle_.notify_all();
    }
}

void Worker::poll()
{
    std::vector<std::function<void()>> ready;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ready.swap(done_);
        pending_ -= ready.size();
    }
    for (auto& then : ready)
        if (then) then();
}

void Worker::finish()
{
    if (!threads_.empty()) {
        std::unique_lock<std::mutex> hold(lock_);
        // An empty queue alone is not enough: a job already taken may still be running, and its
        // follow-up is not in done_ yet.
        idle_.wait(hold, [this] { return queue_.empty() && busy_ == 0; });
    }
    poll();
}

std::size_t Worker::pending() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return pending_;
}

} // namespace engine
