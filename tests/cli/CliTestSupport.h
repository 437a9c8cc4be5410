// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TempDirectory.h"

namespace vantrel::hosting::cli::test {

using testsupport::TempDirectory;

/// The built vantrel-dcp, and the plug-in it loads.
std::filesystem::path CliProgram();

/// How a program ended, with what it wrote.
struct ProcessResult {
    int status = -1;  // the exit status; -1 when it was killed
    std::string out;
    std::string err;
};

/// A program started with its output captured in files; waited for when destroyed.
class ChildProcess {
public:
    /// `environment` entries ("NAME=value") are added to this process's environment.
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

/// Runs vantrel-dcp with `arguments`.
ProcessResult RunCli(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

/// Runs ffmpeg quietly with `arguments`; a failure fails the calling test (check with HasFailure).
void Ffmpeg(const std::vector<std::string>& arguments);

/// Runs the shared package checker on `package`: it must find nothing wrong. Skips, saying why,
/// when the shared folder is absent.
void ExpectPackageChecks(const std::filesystem::path& package);

/// The number of packets (frames) of the first stream that ffprobe reads in a file; -1 on failure.
long FfprobeFrames(const std::filesystem::path& file);

/// Lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

/// The files of a directory whose names start with `prefix` and end with `suffix`.
std::vector<std::filesystem::path> FilesLike(const std::filesystem::path& directory, const std::string& prefix,
                                             const std::string& suffix);

std::string ReadText(const std::filesystem::path& file);

/// Runs vantrel-dcp with `arguments` in a child process that sees a file system of `bytes` (a
/// tmpfs) at `mountPoint`, which nothing else sees: the directory `seed` is copied into it first,
/// and afterwards copied back to `copyBack`; the folder `results` passes on how the program ended.
/// No value when the machine allows no such file system.
std::optional<ProcessResult> RunOnASmallFileSystem(const std::vector<std::string>& arguments,
                                                   const std::filesystem::path& mountPoint, std::size_t bytes,
                                                   const std::filesystem::path& seed,
                                                   const std::filesystem::path& copyBack,
                                                   const std::filesystem::path& results);

/// ClairMeta's messages, by the section of its report they are in.
struct CheckerReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

/// ClairMeta's report on standard error: a section's heading, then for each file "+ name", for each
/// check ". what it checks", and its messages below, indented further.
CheckerReport ReadCheckerReport(const std::string& log);

/// ClairMeta's check of `package`; nothing when the judge is not built.
std::optional<CheckerReport> ClairMeta(const std::filesystem::path& package);

/// Our documents declare standalone="yes", which ClairMeta alone refuses (see the judges' README).
inline constexpr const char* kClairMetaDeclarationError = "Invalid XML Declaration";

/// What dcpverify and ClairMeta hold against `package`: empty when both accept it (ClairMeta's
/// refusal of our XML declaration aside); no value when they are not built.
std::optional<std::string> JudgesRefusal(const std::filesystem::path& package);

}  // namespace vantrel::hosting::cli::test
