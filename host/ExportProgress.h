#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "host_api/HostResults.h"

namespace vantrel::hosting {

/// The export progress suite. Each progress update answers 0 (go on), kResultPaused or
/// kResultCancelled, as scripted per call index or as a callback decides. An answer of
/// kResultPaused pauses the export until Resume(): wait-while-paused really blocks until then.
class ExportProgress {
public:
    /// Decides the answer of update `callIndex` (from 0); takes precedence over the script.
    using Answerer = std::function<host_api::HostResult(std::size_t callIndex, float fraction)>;

    ExportProgress() = default;
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;
    /// Joins any scheduled resume.
    ~ExportProgress();

    void ScriptAnswer(std::size_t callIndex, host_api::HostResult answer);
    /// Update `callIndex` answers kResultPaused, and another thread resumes `resumeAfter` later.
    void SchedulePause(std::size_t callIndex, std::chrono::milliseconds resumeAfter);
    void SetAnswerer(Answerer answerer);
    /// Ends a pause; may be called from any thread.
    void Resume();

    [[nodiscard]] host_api::HostResult Update(float fraction);
    /// Returns once the export is not paused.
    [[nodiscard]] host_api::HostResult WaitWhilePaused();

    /// The fractions reported, in order.
    const std::vector<float>& Fractions() const { return _fractions; }
    /// How many times wait-while-paused was called, and how long those calls blocked in all.
    std::size_t Waits() const { return _waits; }
    std::chrono::steady_clock::duration TimeWaited() const { return _timeWaited; }
    bool Paused() const;

private:
    std::map<std::size_t, host_api::HostResult> _answers;
    std::map<std::size_t, std::chrono::milliseconds> _pauses;
    Answerer _answerer;
    std::vector<float> _fractions;
    std::size_t _waits = 0;
    std::chrono::steady_clock::duration _timeWaited{};
    mutable std::mutex _mutex;
    std::condition_variable _resumed;
    bool _paused = false;
    std::vector<std::jthread> _resumers;  // last: joined before the rest is destroyed
};

}  // namespace vantrel::hosting
