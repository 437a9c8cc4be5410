// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::hosting::cli {

/// The signer directory a command uses: the one given, else the user's (see crypto::DefaultSignerDirectory).
std::filesystem::path SignerDirectory(const std::optional<std::filesystem::path>& given);

/// Makes a new signer chain for `organisation` in `directory` and describes it on `out`. Raises
/// CliError when the directory already holds one.
int CreateSigner(const std::filesystem::path& directory, const std::string& organisation, std::FILE* out);

/// Describes the signer in `directory` on `out`: each certificate's subject, thumbprint and validity
/// and the leaf certificate's file, which is what a laboratory needs to send us DKDMs. Never a key.
/// Raises CliError when there is none.
int ShowSigner(const std::filesystem::path& directory, std::FILE* out);

}  // namespace vantrel::hosting::cli
