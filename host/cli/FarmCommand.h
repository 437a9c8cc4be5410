// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cli/ExportCommand.h"

namespace vantrel::hosting::cli {

/// One farm export as the command line asks for it.
struct FarmRequest {
    ExportRequest request;                   ///< what every part exports, into request.output
    std::vector<std::string> exportOptions;  ///< the export options as given, passed on to every part
    std::int64_t parts = 1;
    std::string sbatchOptions;      ///< more sbatch options for both jobs, split into words as a shell would
    bool dryRun = false;            ///< print what would be written and run; write and submit nothing
    std::filesystem::path program;  ///< the vantrel-dcp the nodes run (this one: the same path everywhere)
};

/// Writes a Slurm job-array script (one task per part not complete yet: `export --part auto/N`) and
/// a merge script, and submits both with sbatch, the merge after every part succeeded (afterok).
/// Prints the job ids and how to follow them. The output directory is made and must be writable
/// (a directory every node shares). Raises CliError with the reason when it cannot, and before
/// writing anything when the range (checked as an export checks it) has fewer frames than parts.
int RunFarmSlurm(const FarmRequest& request, std::FILE* out);

/// Part numbers as a Slurm array: ranges of consecutive numbers, "0-3" or "1,3-5".
std::string ArrayIndexRanges(const std::vector<std::int64_t>& parts);

}  // namespace vantrel::hosting::cli
