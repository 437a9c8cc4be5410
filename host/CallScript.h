#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace vantrel::hosting {

/// Values chosen for particular calls of one operation, by the call's index from 0.
class CallScript {
public:
    void Set(std::size_t callIndex, std::int32_t value);
    /// The value scripted for the next call, if any; counts the call.
    std::optional<std::int32_t> Next();
    std::size_t Calls() const { return _calls; }

private:
    std::map<std::size_t, std::int32_t> _values;
    std::size_t _calls = 0;
};

}  // namespace vantrel::hosting
