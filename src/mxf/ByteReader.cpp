// Bounds-checked big-endian and KLV reading, SMPTE 377M 4.3 and SMPTE 336M.
#include "mxf/ByteReader.h"

#include <algorithm>
#include <array>

#include <boost/throw_exception.hpp>

#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

}  // namespace

void ByteReader::Fail(const std::string& reason) const {
    BOOST_THROW_EXCEPTION(MxfFormatError(_path, Offset(), reason));
}

void ByteReader::Need(std::uint64_t size, const char* what) const {
    if (size > Remaining()) {
        Fail(std::string(what) + " of " + std::to_string(size) + " bytes runs past the " + std::to_string(Remaining()) +
             " bytes left");
    }
}

std::uint8_t ByteReader::U8() {
    Need(1, "a 1-byte value");
    return _bytes[_position++];
}

std::uint16_t ByteReader::U16() {
    Need(2, "a 2-byte value");
    const std::uint16_t value = static_cast<std::uint16_t>(_bytes[_position] << 8 | _bytes[_position + 1]);
    _position += 2;
    return value;
}

std::uint32_t ByteReader::U32() {
    Need(4, "a 4-byte value");
    const std::uint32_t high = U16();
    return high << 16 | U16();
}

std::uint64_t ByteReader::U64() {
    Need(8, "an 8-byte value");
    const std::uint64_t high = U32();
    return high << 32 | U32();
}

Rational ByteReader::ReadRational() {
    Need(8, "a rational");
    Rational value;
    value.numerator = I32();
    value.denominator = I32();
    return value;
}

std::array<std::uint8_t, 16> ByteReader::Array16() {
    const auto bytes = Bytes(16);
    std::array<std::uint8_t, 16> value{};
    std::copy(bytes.begin(), bytes.end(), value.begin());
    return value;
}

Umid ByteReader::ReadUmid() {
    const auto bytes = Bytes(32);
    Umid value{};
    std::copy(bytes.begin(), bytes.end(), value.begin());
    return value;
}

std::string ByteReader::Utf16ToEnd() {
    if (Remaining() % 2 != 0) {
        Fail("a UTF-16 string of an odd number of bytes");
    }
    std::string text;
    while (!AtEnd()) {
        std::uint32_t unit = U16();
        if (unit >= 0xd800 && unit < 0xdc00 && Remaining() >= 2 && _bytes[_position] >= 0xdc &&
            _bytes[_position] < 0xe0) {
            const std::uint32_t low = U16();
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        } else if (unit >= 0xd800 && unit < 0xe000) {
            unit = 0xfffd;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

std::uint64_t ByteReader::Ber() {
    const std::uint64_t start = Offset();
    const std::uint8_t first = U8();
    if (first < 0x80) {
        return first;
    }
    const std::size_t size = first & 0x7f;
    if (size == 0 || size > 8) {
        BOOST_THROW_EXCEPTION(
            MxfFormatError(_path, start, "a BER length of " + std::to_string(size) + " bytes (1 to 8 are allowed)"));
    }
    Need(size, "a BER length");
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        length = length << 8 | _bytes[_position++];
    }
    return length;
}

KlvHeader ByteReader::Klv() {
    const std::uint64_t start = Offset();
    KlvHeader header;
    header.key = Array16();
    header.length = Ber();
    header.headerSize = Offset() - start;
    if (header.length > Remaining()) {
        BOOST_THROW_EXCEPTION(MxfFormatError(_path, start,
                                             "a KLV value of " + std::to_string(header.length) +
                                                 " bytes runs past the " + std::to_string(Remaining()) +
                                                 " bytes left"));
    }
    return header;
}

std::uint32_t ByteReader::BatchCount(std::uint32_t itemSize) {
    const std::uint64_t start = Offset();
    const std::uint32_t count = U32();
    const std::uint32_t size = U32();
    if (count == 0) {
        return 0;
    }
    if (size != itemSize) {
        BOOST_THROW_EXCEPTION(MxfFormatError(
            _path, start,
            "a batch of items of " + std::to_string(size) + " bytes (" + std::to_string(itemSize) + " expected)"));
    }
    if (static_cast<std::uint64_t>(count) * size > Remaining()) {
        BOOST_THROW_EXCEPTION(MxfFormatError(_path, start,
                                             "a batch of " + std::to_string(count) + " items runs past the " +
                                                 std::to_string(Remaining()) + " bytes left"));
    }
    return count;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::uint64_t size) {
    Need(size, "a field");
    const auto bytes = _bytes.subspan(_position, static_cast<std::size_t>(size));
    _position += static_cast<std::size_t>(size);
    return bytes;
}

ByteReader ByteReader::Sub(std::uint64_t size) {
    const std::uint64_t offset = Offset();
    return ByteReader(Bytes(size), offset, _path);
}

}  // namespace vantrel::mxf
