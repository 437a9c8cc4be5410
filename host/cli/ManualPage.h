// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "host/cli/CommandLineDescription.h"

namespace vantrel::hosting::cli {

/// The manual page vantrel-dcp(1) in roff with the man macros: the program's description, a synopsis
/// and a section for each command with its options as the help tells them, then the exit statuses,
/// the environment settings, the files and the examples of ProgramNotes.
std::string ManualPage(const CommandDescription& program);

}  // namespace vantrel::hosting::cli
