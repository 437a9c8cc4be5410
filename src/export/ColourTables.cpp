#include "export/ColourTables.h"

#include <algorithm>
#include <cmath>

namespace vantrel::exportjob {

namespace {

std::array<std::uint16_t, kDecodingTableSize> BuildDecodingTable() {
    std::array<std::uint16_t, kDecodingTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double value = std::pow(static_cast<double>(i) / 255.0, 2.2) * 65535.0 + 0.5;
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
    static const std::array<std::uint16_t, kDecodingTableSize> table = BuildDecodingTable();
    return table;
}

const std::array<std::uint16_t, kEncodingTableSize>& EncodingTable() {
    static const std::array<std::uint16_t, kEncodingTableSize> table = BuildEncodingTable();
    return table;
}

namespace {

// Builds both tables when the library is loaded, before any export can run; a caller that runs during loading
// still finds them built, by the first call.
[[maybe_unused]] const bool tablesBuiltAtLoad = (DecodingTable(), EncodingTable(), true);

}  // namespace

}  // namespace vantrel::exportjob
