// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace vantrel::testsupport {

/// The shared directory (schemas, fixtures, judges, tools): VANTREL_SHARED_DIR in the environment, else the
/// build's.
std::filesystem::path SharedDirectory();

}  // namespace vantrel::testsupport
