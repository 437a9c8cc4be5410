#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The export job; "export" itself is a keyword.
namespace vantrel::exportjob {

/// Entries of the decoding table: one per 8-bit code value.
inline constexpr std::size_t kDecodingTableSize = 256;
/// Entries of the 16-bit decoding table: one per 16-bit code value.
inline constexpr std::size_t kDecodingTable16Size = 65536;
/// Entries of the encoding table: enough for every index the RGB to XYZ matrix can give (at most 71359).
inline constexpr std::size_t kEncodingTableSize = 80000;

/// The gamma 2.2 decoding table: entry i is trunc((i / 255)^2.2 x 65535 + 0.5), in double precision.
/// Built when the library is loaded; read only afterwards, so any thread may read it.
const std::array<std::uint16_t, kDecodingTableSize>& DecodingTable();

/// The same curve for 16-bit code values: entry i is trunc((i / 65535)^2.2 x 65535 + 0.5), in double precision.
/// Entry v x 257 equals the decoding table's entry v, as v x 257 / 65535 is v / 255.
/// Built when the library is loaded; read only afterwards, so any thread may read it.
const std::array<std::uint16_t, kDecodingTable16Size>& DecodingTable16();

/// The gamma 1/2.6 encoding table with the 0.965 scale: entry i is
/// min(65535, trunc((i / 65535)^(1 / 2.6) x 0.965 x 65535 + 0.5)), in double precision and in that order.
/// Built when the library is loaded; read only afterwards, so any thread may read it.
const std::array<std::uint16_t, kEncodingTableSize>& EncodingTable();

}  // namespace vantrel::exportjob
