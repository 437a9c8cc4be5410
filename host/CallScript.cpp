#include "host/CallScript.h"

namespace vantrel::hosting {

void CallScript::Set(std::size_t callIndex, std::int32_t value) { _values[callIndex] = value; }

std::optional<std::int32_t> CallScript::Next() {
    const auto found = _values.find(_calls++);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace vantrel::hosting
