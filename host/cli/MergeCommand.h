// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "host/cli/PartSettings.h"
#include "packaging/CompositionSettings.h"

namespace vantrel::hosting::cli {

/// The composition the parts' settings describe (RequestSettings and the marker frames of the whole range,
/// `frames` long), as a single export of the range would give it to its documents. Raises CliError for settings
/// that are not such, ExportError for markers outside the range.
packaging::CompositionSettings PartComposition(const PartSettings& settings, std::int64_t frames);

/// Joins the parts of a farm export (`vantrel-dcp export --part K/N -o DIR`) into one package in
/// DIR itself: one picture track file with every part's codestreams in order, one sound track file
/// with every part's sound frames in order, and new documents with their identifiers and digests.
///
/// Refuses, naming them, parts that are missing, incomplete (no settings file, or a package that
/// does not verify) or made with other settings, and a DIR that already holds a package; nothing
/// is written then. The parts are removed only once the merged package verifies; when it does not,
/// the merged files are removed and the parts kept. Progress goes to `out`. Returns kExitOk, or
/// raises CliError with the reason.
///
/// Encrypted parts are decrypted with the farm's keys (the DKDM beside DIR, opened with the signer in
/// `signer`, by default the user's), each frame's integrity checked, and the merged package encrypted
/// with the same keys, its playlist the one the DKDM names, signed; the DKDM is then issued anew for it.
int RunMerge(const std::filesystem::path& directory, const std::optional<std::filesystem::path>& signer,
             std::FILE* out);

}  // namespace vantrel::hosting::cli
