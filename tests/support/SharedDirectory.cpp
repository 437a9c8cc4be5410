// SPDX-License-Identifier: MIT
#include "support/SharedDirectory.h"

#include <cstdlib>

namespace vantrel::testsupport {

std::filesystem::path SharedDirectory() {
    const char* fromEnvironment = std::getenv("VANTREL_SHARED_DIR");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? std::filesystem::path(fromEnvironment)
                                                                  : std::filesystem::path(VANTREL_SHARED_DIR);
}

}  // namespace vantrel::testsupport
