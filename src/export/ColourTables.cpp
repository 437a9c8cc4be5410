#include "export/ColourTables.h"

#include <algorithm>
#include <cmath>

namespace vantrel::exportjob {

namespace {

// Gamma 2.2 decoding of the code values 0 to size - 1.
template <std::size_t size>
std::array<std::uint16_t, size> BuildDecodingTable() {
    const double largest = static_cast<double>(size - 1);
    std::array<std::uint16_t, size> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double value = std::pow(static_cast<double>(i) / largest, 2.2) * 65535.0 + 0.5;
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

std::array<std::uint16_t, kEncodingTableSize> BuildEncodingTable() {
    const double exponent = 1.0 / 2.6;  // 0.38461538461538464
    std::array<std::uint16_t, kEncodingTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double value = std::pow(static_cast<double>(i) / 65535.0, exponent) * 0.965 * 65535.0 + 0.5;
        table[i] = static_cast<std::uint16_t>(std::min(65535.0, std::trunc(value)));
    }
    return table;
}

}  // namespace

const std::array<std::uint16_t, kDecodingTableSize>& DecodingTable() {
    static const std::array<std::uint16_t, kDecodingTableSize> table = BuildDecodingTable<kDecodingTableSize>();
    return table;
}

const std::array<std::uint16_t, kDecodingTable16Size>& DecodingTable16() {
    static const std::array<std::uint16_t, kDecodingTable16Size> table = BuildDecodingTable<kDecodingTable16Size>();
    return table;
}

const std::array<std::uint16_t, kEncodingTableSize>& EncodingTable() {
    static const std::array<std::uint16_t, kEncodingTableSize> table = BuildEncodingTable();
    return table;
}

namespace {

// Builds the tables when the library is loaded, before any export can run; a caller that runs during loading
// still finds them built, by the first call.
[[maybe_unused]] const bool tablesBuiltAtLoad = (DecodingTable(), DecodingTable16(), EncodingTable(), true);

}  // namespace

}  // namespace vantrel::exportjob
