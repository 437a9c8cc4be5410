// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Judges.h"
#include "support/SharedDirectory.h"
#include "support/TempDirectory.h"
#include "support/Text.h"

namespace vantrel::hosting::cli::test {

using testsupport::ChildProcess;
using testsupport::JudgeBuilt;
using testsupport::JudgePath;
using testsupport::kJudgeNotBuilt;
using testsupport::Lines;
using testsupport::LinesStartingWith;
using testsupport::ProcessResult;
using testsupport::ReadText;
using testsupport::RunProgram;
using testsupport::SharedDirectory;
using testsupport::TempDirectory;

/// The built vantrel-dcp, and the plug-in it loads.
std::filesystem::path CliProgram();

/// Runs vantrel-dcp with `arguments`.
ProcessResult RunCli(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

/// Runs ffmpeg quietly with `arguments`; a failure fails the calling test (check with HasFailure).
void Ffmpeg(const std::vector<std::string>& arguments);

/// Runs the shared package checker on `package`: it must find nothing wrong. Skips, saying why,
/// when the shared folder is absent.
void ExpectPackageChecks(const std::filesystem::path& package);

/// The number of packets (frames) of the first stream that ffprobe reads in a file; -1 on failure.
long FfprobeFrames(const std::filesystem::path& file);

/// The files of a directory whose names start with `prefix` and end with `suffix`.
std::vector<std::filesystem::path> FilesLike(const std::filesystem::path& directory, const std::string& prefix,
                                             const std::string& suffix);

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
