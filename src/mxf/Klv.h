#pragma once
// KLV coding (SMPTE 336M) as AS-DCP uses it: 16-byte keys, BER lengths written in the 4-byte long
// form (0x83 + 3 bytes), and in the 9-byte form (0x88 + 8 bytes) only when a value exceeds 16 MiB - 1;
// asdcplib's readers refuse the short form. Integers are big-endian (SMPTE 377M 4.3).
#include <cstdint>
#include <string_view>
#include <vector>

#include "mxf/Types.h"

namespace vantrel::mxf {

/// Bytes of the BER length of a value of `length` bytes: 4, or 9 above 0xffffff.
constexpr std::size_t BerLengthSize(std::uint64_t length) { return length <= 0xffffff ? 4 : 9; }

/// Bytes of a KLV key and length for a value of `length` bytes.
constexpr std::size_t KlvHeaderSize(std::uint64_t length) { return 16 + BerLengthSize(length); }

/// A growing byte buffer with big-endian writers.
class ByteWriter {
public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void U64(std::uint64_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void I64(std::int64_t value) { U64(static_cast<std::uint64_t>(value)); }
    void Bytes(const std::uint8_t* data, std::size_t size) { _bytes.insert(_bytes.end(), data, data + size); }
    void Bytes(const std::vector<std::uint8_t>& data) { Bytes(data.data(), data.size()); }
    template <std::size_t N>
    void Bytes(const std::array<std::uint8_t, N>& data) {
        Bytes(data.data(), N);
    }
    /// UTF-16 big-endian, no terminator.
    void Utf16(std::u16string_view text);
    void Rational(const mxf::Rational& value);
    void Timestamp(const mxf::Timestamp& value);
    void Version(const ProductVersion& value);
    /// A BER length in the AS-DCP form.
    void Ber(std::uint64_t length);
    /// A key and the BER length of a value of `length` bytes.
    void KlvHeader(const Ul& key, std::uint64_t length);
    /// A whole KLV packet.
    void Klv(const Ul& key, const std::vector<std::uint8_t>& value);

    std::size_t Size() const noexcept { return _bytes.size(); }
    const std::vector<std::uint8_t>& Data() const noexcept { return _bytes; }
    std::vector<std::uint8_t>& Data() noexcept { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

/// Appends a KLV fill packet whose key, length and value together take exactly `totalSize` bytes
/// (at least 20: the smallest fill has an empty value).
void AppendFill(ByteWriter& out, std::size_t totalSize);

}  // namespace vantrel::mxf
