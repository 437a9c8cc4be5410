// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TempDirectory.h"

namespace vantrel::testsupport {

/// How a program ended, with what it wrote.
struct ProcessResult {
    int status = -1;  // the exit status; -1 when it was killed
    std::string out;
    std::string err;
};

/// A program started from an argument vector (no shell) with its output captured in files; waited
/// for when destroyed.
class ChildProcess {
public:
    /// `environment` entries ("NAME=value") are added to this process's environment. Throws when the
    /// program cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    /// What it has written to standard output so far.
    std::string OutputSoFar() const;
    ProcessResult Wait();

private:
    TempDirectory _files;
    pid_t _pid = -1;
    bool _waited = false;
};

/// Runs a program to its end.
ProcessResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

}  // namespace vantrel::testsupport
