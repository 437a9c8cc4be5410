// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vantrel::hosting::cli {

/// Which of the equal runs of a range one farm task exports: part `index` (from 0) of `count`.
struct FarmPart {
    std::int64_t index = 0;
    std::int64_t count = 1;

    /// The part's directory beside its siblings under the farm's output directory: "part-K-of-N".
    std::string DirectoryName() const;
    /// The file beside that directory recording how the part was made: "part-K-of-N.txt".
    std::string SettingsFileName() const;

    bool operator==(const FarmPart&) const = default;
};

/// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// Parses "K/N" (0 <= K < N) or "auto/N", where K is SLURM_ARRAY_TASK_ID or, when that is not set,
/// JOB_COMPLETION_INDEX. Raises CliError naming the text or the variable when it is not a part.
FarmPart ParseFarmPart(const std::string& text, const EnvironmentLookup& environment);

/// Parses the directory name "part-K-of-N"; false when `name` is not one.
bool ParsePartDirectoryName(const std::string& name, FarmPart& part);

/// Whole frames of one part.
struct FrameRun {
    std::int64_t first = 0;  ///< from the range's first frame
    std::int64_t count = 0;
};

/// The frames of part `part` of a range of `frameCount` frames: N runs in order, the first
/// frameCount % N of them one frame longer. Raises CliError when the range has fewer frames than parts.
FrameRun PartFrames(std::int64_t frameCount, const FarmPart& part);

}  // namespace vantrel::hosting::cli
