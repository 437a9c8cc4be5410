#pragma once
// The limits every volume and server can hold an asset map path within: at most 100 characters in
// at most 10 segments, of ASCII letters, digits, ".", "_", "-" and the separator "/".
#include <string>

#include "verify/Findings.h"

namespace vantrel::verify {

/// Adds a note for each limit that the asset map path `path` (UTF-8) goes beyond.
void CheckPortablePath(const std::string& path, Findings& findings);

}  // namespace vantrel::verify
