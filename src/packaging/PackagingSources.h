#pragma once
#include <chrono>
#include <functional>

#include "base/Uuid.h"
#include "packaging/Identifiers.h"

namespace vantrel::packaging {

/// Where packaging takes its new identifiers and its issue dates from. The defaults are the random
/// generator and the system clock; tests put fixed sequences in their place to get fixed bytes.
struct PackagingSources {
    std::function<base::Uuid()> newUuid = base::NewUuid;
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
};

}  // namespace vantrel::packaging
