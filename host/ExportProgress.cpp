#include "host/ExportProgress.h"

namespace vantrel::hosting {

// The resumers are the last member, so they are joined before the mutex and condition go.
ExportProgress::~ExportProgress() = default;

void ExportProgress::ScriptAnswer(std::size_t callIndex, host_api::HostResult answer) { _answers[callIndex] = answer; }

void ExportProgress::SchedulePause(std::size_t callIndex, std::chrono::milliseconds resumeAfter) {
    _answers[callIndex] = host_api::kResultPaused;
    _pauses[callIndex] = resumeAfter;
}

void ExportProgress::SetAnswerer(Answerer answerer) { _answerer = std::move(answerer); }

void ExportProgress::Resume() {
    {
        std::lock_guard lock(_mutex);
        _paused = false;
    }
    _resumed.notify_all();
}

bool ExportProgress::Paused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

host_api::HostResult ExportProgress::Update(float fraction) {
    const std::size_t callIndex = _fractions.size();
    _fractions.push_back(fraction);
    host_api::HostResult answer = host_api::kResultOk;
    if (_answerer) {
        answer = _answerer(callIndex, fraction);
    } else if (const auto scripted = _answers.find(callIndex); scripted != _answers.end()) {
        answer = scripted->second;
    }
    if (answer == host_api::kResultPaused) {
        {
            std::lock_guard lock(_mutex);
            _paused = true;
        }
        if (const auto pause = _pauses.find(callIndex); pause != _pauses.end()) {
            _resumers.emplace_back([this, delay = pause->second] {
                std::this_thread::sleep_for(delay);
                Resume();
            });
        }
    }
    return answer;
}

host_api::HostResult ExportProgress::WaitWhilePaused() {
    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_lock lock(_mutex);
        _resumed.wait(lock, [this] { return !_paused; });
    }
    ++_waits;
    _timeWaited += std::chrono::steady_clock::now() - start;
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
