#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host_api/SelectorRecords.h"

// Text as the host's records carry it: fixed UTF-16 fields and fixed 8-bit identifier fields.
namespace vantrel::plugin {

/// Copies `text` into a host field of 256 UTF-16 units: at most 255 units, then a terminating zero.
void CopyToHostField(std::u16string_view text, char16_t (&field)[host_api::kHostTextUnits]);

/// ASCII text widened unit by unit to UTF-16.
std::u16string Utf16FromAscii(std::string_view text);

/// `value` as printf's "%.Nf" writes it in the C locale, whatever locale the host process has set.
std::string FixedPointText(double value, int precision);

/// The identifier in a fixed 8-bit field: up to its terminating zero, or the whole field without one.
template <std::size_t Size>
std::string IdentifierFromField(const char (&field)[Size]) {
    std::size_t length = 0;
    while (length < Size && field[length] != '\0') {
        ++length;
    }
    return std::string(field, length);
}

}  // namespace vantrel::plugin
