#include <gtest/gtest.h>

#include <atomic>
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
        callers.emplace_back([&] {
            pool.Run(20, [&](std::size_t) { pool.Run(10, [&](std::size_t) { ++total; }); });
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(total.load(), 6 * 20 * 10);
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
