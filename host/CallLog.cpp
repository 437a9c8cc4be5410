#include "host/CallLog.h"

#include <algorithm>

namespace vantrel::hosting {

void CallLog::Add(std::string entry) {
    std::lock_guard lock(_mutex);
    if (_enabled) {
        _entries.push_back(std::move(entry));
    }
}

std::vector<std::string> CallLog::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::size_t CallLog::Count(std::string_view prefix) const {
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [prefix](const std::string& entry) { return entry.starts_with(prefix); }));
}

void CallLog::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

void CallLog::AddFailure(std::string message) {
    std::lock_guard lock(_mutex);
    _failures.push_back(std::move(message));
}

std::vector<std::string> CallLog::Failures() const {
    std::lock_guard lock(_mutex);
    return _failures;
}

void CallLog::SetEnabled(bool enabled) {
    std::lock_guard lock(_mutex);
    _enabled = enabled;
}

}  // namespace vantrel::hosting
