#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hosting {

/// Every suite call the plug-in makes, in order, as "Suite.operation key arguments", for example
/// "ExportParam.getValues YMOXVideoWidth" or "SequenceRender.renderVideoFrame t=10584000000".
/// Safe to append to from any thread.
class CallLog {
public:
    void Add(std::string entry);
    /// A copy of the entries so far, oldest first.
    std::vector<std::string> Entries() const;
    /// How many entries begin with `prefix`.
    std::size_t Count(std::string_view prefix) const;
    void Clear();

    /// Why suite calls failed inside the host (a frame source that threw, say); kept even while
    /// the log is disabled.
    void AddFailure(std::string message);
    std::vector<std::string> Failures() const;

    /// A long export from the command line need not keep a log; on by default.
    void SetEnabled(bool enabled);

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<std::string> _failures;
    bool _enabled = true;
};

}  // namespace vantrel::hosting
