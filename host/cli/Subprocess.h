// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace vantrel::hosting::cli {

/// How a program ended and what it wrote.
struct SubprocessResult {
    int status = -1;  ///< the exit status; -1 when a signal ended it
    std::string out;
    std::string err;

    /// What it wrote to standard error, line by line: no line ends, no blank lines at the end.
    std::vector<std::string> ErrorLines() const;
};

/// Runs `arguments` (the program, found on PATH, and its arguments) directly, never through a
/// shell, with standard input from /dev/null, and waits for it. Raises CliError when the program
/// cannot be started.
SubprocessResult RunSubprocess(const std::vector<std::string>& arguments);

}  // namespace vantrel::hosting::cli
