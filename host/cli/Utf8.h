// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace vantrel::hosting::cli {

/// The host's UTF-16 text as UTF-8, for the terminal. Unpaired surrogates become U+FFFD.
std::string Utf8(std::u16string_view text);

/// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);

/// `bytes` fit to show on one line of a terminal: well-formed UTF-8 as it is, every other byte and
/// every control character as \xNN. A file name that is not UTF-8 stays recognisable this way.
std::string Printable(std::string_view bytes);

}  // namespace vantrel::hosting::cli
