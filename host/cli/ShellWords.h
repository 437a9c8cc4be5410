// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace vantrel::hosting::cli {

/// Splits `text` into words as a POSIX shell would before any expansion: blanks separate words;
/// '…' keeps everything literally; "…" keeps everything but \" \\ \$ \` literally; a backslash
/// outside quotes keeps the next character. Nothing is expanded or run. Raises CliError for an
/// unterminated quote or a trailing backslash.
std::vector<std::string> SplitShellWords(const std::string& text);

/// `word` quoted for a POSIX shell script: in single quotes, each ' written as '\''.
std::string QuoteShellWord(const std::string& word);

}  // namespace vantrel::hosting::cli
