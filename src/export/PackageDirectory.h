#pragma once
#include <cstdint>
#include <string>

#include "host_api/Suites.h"

namespace vantrel::exportjob {

/// The output path the host names for the export; raises when it names none.
std::wstring ReadOutputPath(const host_api::ExportFileSuite& fileSuite, std::uint32_t fileObject);

/// Makes the package directory, one level only (its parent must exist); an existing directory is
/// used as it is. Raises when the path exists as something else or cannot be created.
void MakePackageDirectory(const std::wstring& path);

}  // namespace vantrel::exportjob
