/*
 * Checks when and on which thread a Worker runs its jobs and their follow-ups: at once before
 * start, in the background after it, with follow-ups held for poll or finish. Plain variables
 * written by a single background thread are read only after finish or the destructor has returned.
 */
#include "engine/runtime/Worker.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using engine::Worker;

TEST(WorkerTest, BeforeStartJobsRunAtOnceOnTheCallersThread)
{
    Worker worker;
    std::vector<std::string> order;
    std::thread::id ranOn;
    worker.post([&] { order.push_back("job"), ranOn = std::this_thread::get_id(); },
                [&] { order.push_back("then"); });
    EXPECT_EQ(order, (std::vector<std::string>{"job", "then"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(worker.pending(), 0u);
}

// Started, jobs run in order on the worker's thread; follow-ups wait for the polling thread.
TEST(WorkerTest, StartedJobsRunInOrderInTheBackgroundAndFollowUpsOnPoll)
{
    Worker worker;
    worker.start();
    std::vector<int> jobs, followUps;
    std::thread::id ranOn;
    for (int i = 0; i < 50; ++i)
        worker.post([&jobs, &ranOn, i] { jobs.push_back(i), ranOn = std::this_thread::get_id(); },
                    [&followUps, i] { followUps.push_back(i); });
    // Follow-ups count as pending until they run, so this holds even if the background thread has
    // already done the jobs.
    EXPECT_GT(worker.pending(), 0u);
    worker.finish();
    ASSERT_EQ(jobs.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(jobs[i], i);
    EXPECT_EQ(followUps, jobs) << "finish runs every follow-up, in order";
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(worker.pending(), 0u);

    bool followed = false;
    worker.post([] {}, [&] { followed = true; });
    // The pause gives the job time to end, so a flag still false shows the follow-up waiting for
    // poll rather than for the job.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(followed) << "no follow-up runs outside poll";
    while (!followed) worker.poll();
    EXPECT_EQ(worker.pending(), 0u);
}

TEST(WorkerTest, SeveralThreadsRunEveryJobAndFinishWaitsForAll)
{
    Worker worker;
    worker.start(4);
    // Four threads raise done together, so it is atomic; followed is a plain int because
    // follow-ups run on the thread that calls finish.
    std::atomic<int> done{0};
    int followed = 0;
    for (int i = 0; i < 200; ++i) worker.post([&done] { ++done; }, [&followed] { ++followed; });
    worker.finish();
    EXPECT_EQ(done, 200);
    EXPECT_EQ(followed, 200);
    EXPECT_EQ(worker.pending(), 0u);
}

// A worker that goes away finishes what was posted.
TEST(WorkerTest, DestroyingTheWorkerFinishesItsJobs)
{
    int done = 0;
    {
        // The inner scope destroys the worker before done is read. Twenty jobs of at least 1 ms
        // each normally outlast the posting, so the destructor meets unfinished work.
        Worker worker;
        worker.start();
        for (int i = 0; i < 20; ++i)
            worker.post([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    EXPECT_EQ(done, 20);
}
