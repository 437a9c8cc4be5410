// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

namespace vantrel::hosting::cli {

/// Prints the export dialog as the plug-in declares it for a host in `language`: its groups,
/// parameters with their names, defaults, value lists and ranges, then the summary texts of the
/// defaults. Returns the exit status; throws when the plug-in cannot be loaded or refuses a selector.
int PrintSettings(const std::filesystem::path& plugin, const std::string& language);

}  // namespace vantrel::hosting::cli
