#pragma once
// Value types of MXF (SMPTE 377-1 section 4): universal labels, UUIDs, UMIDs (SMPTE 330M),
// rationals, timestamps and product versions.
#include <array>
#include <cstdint>

#include "base/Uuid.h"

namespace vantrel::mxf {

/// A SMPTE universal label or KLV key: 16 bytes in transmission order.
using Ul = std::array<std::uint8_t, 16>;

using base::Uuid;

/// A basic UMID (SMPTE 330M): 12-byte label, length, 3-byte instance number, 16-byte material number.
using Umid = std::array<std::uint8_t, 32>;

/// An MXF Rational: two signed 32-bit values.
struct Rational {
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;
    friend bool operator==(const Rational&, const Rational&) = default;
};

/// An MXF Timestamp in UTC; stored as year(2) month day hour minute second and milliseconds / 4.
struct Timestamp {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t quarterMilliseconds = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

/// A product or toolkit version: five big-endian UInt16 values.
struct ProductVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t patch = 0;
    std::uint16_t build = 0;
    std::uint16_t release = 0;  // 0 unknown, 1 released, 2 development, 3 patched, 4 beta, 5 private
    friend bool operator==(const ProductVersion&, const ProductVersion&) = default;
};

}  // namespace vantrel::mxf
