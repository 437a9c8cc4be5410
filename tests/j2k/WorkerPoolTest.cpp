#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "j2k/WorkerPool.h"

namespace vantrel::j2k {
namespace {

TEST(WorkerPool, RunsEveryIndexOnceWhateverTheThreads) {
    for (std::size_t threads : {1u, 2u, 8u}) {
        const WorkerPool pool(threads);
        for (std::size_t count : {0u, 1u, 7u, 1000u}) {
            std::vector<std::atomic<int>> runs(count);
            pool.Run(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1) << threads << " threads, index " << i << " of " << count;
            }
        }
    }
}

// Frames in flight each run their blocks on the same pool, and a task may itself run a batch.
TEST(WorkerPool, CallersOnManyThreadsAndNestedRunsFinish) {
    const WorkerPool pool(4);
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int caller = 0; caller < 6; ++caller) {
        callers.emplace_back([&] { pool.Run(20, [&](std::size_t) { pool.Run(10, [&](std::size_t) { ++total; }); }); });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(total.load(), 6 * 20 * 10);
}

// Whole jobs on the workers, each spreading its own work over the same pool, as the frames of an export do.
TEST(WorkerPool, PostedJobsRunOnTheWorkersAndMayRunBatches) {
    const WorkerPool pool(3);
    std::vector<std::future<int>> results;
    for (int job = 0; job < 12; ++job) {
        auto task = std::make_shared<std::packaged_task<int()>>([&pool, job] {
            std::atomic<int> sum{0};
            pool.Run(50, [&](std::size_t i) { sum += static_cast<int>(i); });
            return sum.load() + job;
        });
        results.push_back(task->get_future());
        pool.Post([task] { (*task)(); });
    }
    for (int job = 0; job < 12; ++job) {
        EXPECT_EQ(results[static_cast<std::size_t>(job)].get(), 49 * 50 / 2 + job);
    }
}

TEST(WorkerPool, ATaskThatThrowsIsRethrownAfterTheOthersRan) {
    const WorkerPool pool(4);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(100,
                          [&](std::size_t i) {
                              ++ran;
                              if (i == 13) {
                                  throw std::runtime_error("block 13");
                              }
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 100);
}

}  // namespace
}  // namespace vantrel::j2k
