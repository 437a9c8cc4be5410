// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace vantrel::testsupport {

/// True when `program` names an executable file: itself when it holds a slash, else in a folder of PATH, as
/// RunProgram looks it up.
bool HaveProgram(const std::string& program);

}  // namespace vantrel::testsupport
