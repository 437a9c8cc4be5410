#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "j2k/Executor.h"

namespace vantrel::j2k {

/// A fixed set of worker threads shared by every caller: each Run hands out its indices to the caller's own
/// thread and to whichever workers are idle, so that one frame alone uses every core while several frames in
/// flight share them. The caller always works through its own Run, so a Run never waits on a busy pool and
/// nested use (a frame's task running another Run) cannot deadlock. Post hands a whole job to a worker.
class WorkerPool final : public Executor {
public:
    /// Starts `threads` workers (at least 1).
    explicit WorkerPool(std::size_t threads);
    /// Stops the workers once they have finished what they hold.
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t Workers() const override { return _threads; }
    void Run(std::size_t count, const std::function<void(std::size_t)>& task) const override;
    /// Runs job on a worker, after the jobs and Runs handed over before it have been taken up. job must not
    /// throw (wrap it, in a std::packaged_task for instance); it may call Run.
    void Post(std::function<void()> job) const;

private:
    struct Batch;

    void Work();

    std::size_t _threads;
    mutable std::mutex _mutex;
    mutable std::condition_variable _wake;
    mutable std::deque<std::shared_ptr<Batch>> _batches;  // Runs with indices left to hand out
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace vantrel::j2k
