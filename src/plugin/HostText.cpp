/*
 * Copies UTF-16 text into fixed host fields, widens 8-bit text and formats numbers; the functions
 * share no state.
 */
#include "plugin/HostText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

#include <boost/throw_exception.hpp>

namespace vantrel::plugin {

void CopyToHostField(std::u16string_view text, char16_t (&field)[host_api::kHostTextUnits]) {
    // One unit stays reserved for the terminator: 300 units of input are cut to 255, and the zero
    // lands at index 255.
    const std::size_t length = std::min(text.size(), host_api::kHostTextUnits - 1);
    std::copy_n(text.data(), length, field);
    field[length] = u'\0';
}

std::u16string Utf16FromAscii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::string FixedPointText(double value, int precision) {
    // Room for the largest double in fixed notation (309 digits) with sign, point and decimals.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision);
    // A buffer too small is reported here: 1.0 with precision 400 needs 402 characters, so it
    // throws.
    if (result.ec != std::errc()) {
        BOOST_THROW_EXCEPTION(
            std::invalid_argument("cannot format a number with precision " + std::to_string(precision)));
    }
    return std::string(buffer.data(), result.ptr);
}

}  // namespace vantrel::plugin
