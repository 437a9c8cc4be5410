// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>

namespace vantrel::hosting::cli {

/// One verification as the command line asks for it.
struct VerifyRequest {
    std::filesystem::path directory;
    bool json = false;                              // the findings as JSON on standard output
    std::optional<std::filesystem::path> report;    // an HTML page to write
    std::optional<std::filesystem::path> kdm = {};  // a KDM whose keys decrypt the frames
    std::optional<std::filesystem::path> key = {};  // the private key (PEM) of the KDM's recipient
};

/// Verifies the package and prints its findings (one line each and a summary, or JSON) to `out`.
/// Returns kExitOk when there is no error, kExitFailed otherwise. Raises CliError when the report
/// cannot be written, or when the KDM cannot be opened with the key or does not verify.
int RunVerify(const VerifyRequest& request, std::FILE* out);

}  // namespace vantrel::hosting::cli
