// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::hosting::cli {

/// One key delivery message as the command line asks for it.
struct KdmRequest {
    std::filesystem::path package;                // the encrypted package's directory
    std::vector<std::filesystem::path> targets;   // the devices' certificates (PEM), one KDM each
    std::optional<std::filesystem::path> dkdm;    // default: crypto::DkdmPathFor(package)
    std::optional<std::filesystem::path> signer;  // default: the user's signer directory
    std::string from;                             // as given; empty: now
    std::string until;                            // as given
    std::string formulation = "modified-transitional-1";
    std::optional<std::filesystem::path> output;  // a file, or a directory for the conventional name
};

/// A time of the command line: YYYY-MM-DD, optionally followed by "T" or a space and HH:MM[:SS],
/// optionally followed by "Z" or a zone offset +HH:MM / -HH:MM; without a zone it is UTC. Nothing
/// when the text is not such a time.
std::optional<std::chrono::system_clock::time_point> ParseWindowTime(const std::string& text);

/// "KDM_<title>_<target>_<from>_<until>.xml": the playlist's title, the target's common name and the
/// window as YYYYMMDDHHMM (UTC), with every character but ASCII letters, digits, "-" and "."
/// made "_".
std::string KdmFileName(const std::string& title, const std::string& target, std::chrono::system_clock::time_point from,
                        std::chrono::system_clock::time_point until);

/// Issues one message from the package's DKDM to each target, signed by our signer, and writes them
/// (never over an existing file); all are checked first, so that either every one is written or
/// none. Prints each path and what it allows to `out`. Raises CliError naming the cause when it
/// refuses, with a line for each target refused.
int RunKdm(const KdmRequest& request, std::FILE* out);

}  // namespace vantrel::hosting::cli
