// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::testsupport {

/// The bytes of a file as text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

/// Lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

/// The lines of a text that start with `prefix` ("Error:" in a judge's report), in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace vantrel::testsupport
