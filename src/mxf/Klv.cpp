// KLV coding, SMPTE 336M, in the AS-DCP form (4-byte BER lengths).
#include "mxf/Klv.h"

#include <boost/throw_exception.hpp>
#include <stdexcept>

#include "mxf/Dictionary.h"

namespace vantrel::mxf {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value >> 8));
    U8(static_cast<std::uint8_t>(value));
}

void ByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value >> 16));
    U16(static_cast<std::uint16_t>(value));
}

void ByteWriter::U64(std::uint64_t value) {
    U32(static_cast<std::uint32_t>(value >> 32));
    U32(static_cast<std::uint32_t>(value));
}

void ByteWriter::Utf16(std::u16string_view text) {
    for (char16_t unit : text) {
        U16(static_cast<std::uint16_t>(unit));
    }
}

void ByteWriter::Rational(const mxf::Rational& value) {
    I32(value.numerator);
    I32(value.denominator);
}

void ByteWriter::Timestamp(const mxf::Timestamp& value) {
    U16(value.year);
    U8(value.month);
    U8(value.day);
    U8(value.hour);
    U8(value.minute);
    U8(value.second);
    U8(value.quarterMilliseconds);
}

void ByteWriter::Version(const ProductVersion& value) {
    U16(value.major);
    U16(value.minor);
    U16(value.patch);
    U16(value.build);
    U16(value.release);
}

void ByteWriter::Ber(std::uint64_t length) {
    if (BerLengthSize(length) == 4) {
        U8(0x83);
        U8(static_cast<std::uint8_t>(length >> 16));
        U16(static_cast<std::uint16_t>(length));
    } else {
        U8(0x88);
        U64(length);
    }
}

void ByteWriter::KlvHeader(const Ul& key, std::uint64_t length) {
    Bytes(key);
    Ber(length);
}

void ByteWriter::Klv(const Ul& key, const std::vector<std::uint8_t>& value) {
    KlvHeader(key, value.size());
    Bytes(value);
}

void AppendFill(ByteWriter& out, std::size_t totalSize) {
    if (totalSize < KlvHeaderSize(0)) {
        BOOST_THROW_EXCEPTION(std::logic_error("a KLV fill takes at least 20 bytes"));
    }
    std::size_t valueSize = totalSize - KlvHeaderSize(0);
    if (BerLengthSize(valueSize) != 4) {
        valueSize = totalSize - KlvHeaderSize(valueSize);
    }
    out.KlvHeader(dict::KlvFill.ul, valueSize);
    out.Data().resize(out.Size() + valueSize, 0);
}

}  // namespace vantrel::mxf
