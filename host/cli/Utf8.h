// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace vantrel::hosting::cli {

/// The host's UTF-16 text as UTF-8, for the terminal. Unpaired surrogates become U+FFFD.
std::string Utf8(std::u16string_view text);

}  // namespace vantrel::hosting::cli
