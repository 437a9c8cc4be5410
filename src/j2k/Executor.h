#pragma once
#include <cstddef>
#include <functional>

namespace vantrel::j2k {

/// Where the encoder runs the independent parts of one frame (row bands, components, code-blocks): serially on
/// the caller's thread, or spread over a pool of worker threads. The codestream never depends on which.
class Executor {
public:
    virtual ~Executor() = default;

    /// How many tasks are worth running at once (the threads available to Run); at least 1. The encoder keeps one
    /// set of scratch state per task of a Run and spreads work over this many tasks.
    virtual std::size_t Workers() const = 0;

    /// Calls task(i) once for every i in [0, count), possibly several at the same time on different threads, and
    /// returns when all calls have returned. When a call throws, Run rethrows one of the exceptions after all
    /// calls have returned or been skipped.
    virtual void Run(std::size_t count, const std::function<void(std::size_t)>& task) const = 0;
};

}  // namespace vantrel::j2k
