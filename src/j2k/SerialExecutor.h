#pragma once
#include "j2k/Executor.h"

namespace vantrel::j2k {

/// Runs every task on the calling thread, in index order.
class SerialExecutor final : public Executor {
public:
    /// One for every caller: it holds no state.
    static const SerialExecutor& Instance() {
        static const SerialExecutor serial;
        return serial;
    }

    std::size_t Workers() const override { return 1; }
    void Run(std::size_t count, const std::function<void(std::size_t)>& task) const override {
        for (std::size_t i = 0; i < count; ++i) {
            task(i);
        }
    }
};

}  // namespace vantrel::j2k
