#pragma once
#include <array>
#include <cstdint>

namespace vantrel::base {

// 16 bytes in text order. std::array compares them byte by byte as unsigned values, byte 0 first,
// which is the order of the package's maps.
using Uuid = std::array<std::uint8_t, 16>;

}  // namespace vantrel::base
