// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace vantrel::hosting::cli {

/// The host's application language codes: two lower-case letters, "_", two upper-case letters.
bool IsLanguageCode(std::string_view code);

/// The language of the environment's locale (LC_ALL, else LC_MESSAGES, else LANG) as a host code:
/// "de_DE.UTF-8" gives "de_DE". "en_US" when none is set or the locale has no such form ("C").
std::string LanguageFromEnvironment();

}  // namespace vantrel::hosting::cli
