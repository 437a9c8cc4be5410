// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace vantrel::testsupport {

/// A judge wrapper's exit status when its judge is not built.
inline constexpr int kJudgeNotBuilt = 77;

/// The wrapper of the DCP judge `name` in the shared directory ("asdcp-info", "dcpverify", ...); it
/// exits with kJudgeNotBuilt when the judge is not built.
std::filesystem::path JudgePath(const std::string& name);

/// True when the wrapper of the judge `name` is there (the shared directory may be absent) and, run with
/// `probe` (an option that only reports, such as "-V"), does not exit with kJudgeNotBuilt.
bool JudgeBuilt(const std::string& name, const std::vector<std::string>& probe);

/// Runs the wrapper of the judge `name` with `arguments`. When the wrapper is absent (the shared directory may
/// be), the result has status kJudgeNotBuilt and says so in `err`, as a wrapper of a judge not built does.
ProcessResult RunJudge(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace vantrel::testsupport
