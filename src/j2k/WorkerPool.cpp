#include "j2k/WorkerPool.h"

#include <atomic>
#include <exception>

namespace vantrel::j2k {

// One Run: its indices, handed out one at a time, and what is needed to wait for the last of them.
struct WorkerPool::Batch {
    const std::function<void(std::size_t)>* task;
    std::function<void(std::size_t)> owned;  // a posted job's, which no caller keeps alive
    std::size_t count;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;  // under _mutex
    std::mutex failureMutex;
    std::exception_ptr failure;  // the first task's exception, under failureMutex
    std::condition_variable done;

    // Runs indices until none is left; returns how many this thread ran.
    std::size_t Drain() {
        std::size_t ran = 0;
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                (*task)(i);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
            ++ran;
        }
        return ran;
    }
};

WorkerPool::WorkerPool(std::size_t threads) : _threads(threads == 0 ? 1 : threads) {
    for (std::size_t i = 0; i < _threads; ++i) {
        _workers.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

void WorkerPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_batches.empty(); });
        if (_batches.empty()) {
            return;
        }
        const std::shared_ptr<Batch> batch = _batches.front();
        if (batch->count == 1) {
            _batches.pop_front();  // a posted job: taken whole, now
        }
        lock.unlock();
        const std::size_t ran = batch->Drain();
        lock.lock();
        // Every index is handed out: later workers look at the next Run.
        if (!_batches.empty() && _batches.front() == batch) {
            _batches.pop_front();
        }
        batch->finished += ran;
        if (batch->finished == batch->count) {
            batch->done.notify_all();
        }
    }
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) const {
    if (count == 0) {
        return;
    }
    const auto batch = std::make_shared<Batch>();
    batch->task = &task;
    batch->count = count;
    if (count > 1) {
        {
            const std::lock_guard lock(_mutex);
            _batches.push_back(batch);
        }
        _wake.notify_all();
    }
    const std::size_t ran = batch->Drain();
    std::unique_lock lock(_mutex);
    for (auto it = _batches.begin(); it != _batches.end(); ++it) {
        if (*it == batch) {
            _batches.erase(it);
            break;
        }
    }
    batch->finished += ran;
    batch->done.wait(lock, [&] { return batch->finished == batch->count; });
    if (batch->failure) {
        std::rethrow_exception(batch->failure);
    }
}

void WorkerPool::Post(std::function<void()> job) const {
    const auto batch = std::make_shared<Batch>();
    batch->owned = [job = std::move(job)](std::size_t) { job(); };
    batch->task = &batch->owned;
    batch->count = 1;
    {
        const std::lock_guard lock(_mutex);
        _batches.push_back(batch);
    }
    _wake.notify_one();
}

}  // namespace vantrel::j2k
