#pragma once
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "j2k/Executor.h"

namespace vantrel::j2k::test {

/// Runs tasks on a number of fresh threads, each taking the next index until none is left.
class ThreadedExecutor final : public Executor {
public:
    explicit ThreadedExecutor(std::size_t threads) : _threads(threads) {}
    std::size_t Workers() const override { return _threads; }
    void Run(std::size_t count, const std::function<void(std::size_t)>& task) const override {
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::mutex mutex;
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < _threads; ++t) {
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < count; i = next++) {
                    try {
                        task(i);
                    } catch (...) {
                        const std::lock_guard lock(mutex);
                        failure = std::current_exception();
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    std::size_t _threads;
};

}  // namespace vantrel::j2k::test
