#pragma once
// Local set coding of header metadata and index table segments (SMPTE 377M 9.6, 10.2): a key, a
// 4-byte BER length, then items of a 2-byte local tag, a 2-byte length and the value. Every item
// records its property in the Primer, so the Primer maps exactly the tags in use.
#include <cstdint>
#include <string_view>
#include <vector>

#include "mxf/Dictionary.h"
#include "mxf/Klv.h"
#include "mxf/Primer.h"

namespace vantrel::mxf {

class LocalSet {
public:
    LocalSet(const UlEntry& key, Primer& primer) : _key(key), _primer(primer) {}

    void U8(const UlEntry& property, std::uint8_t value);
    void U16(const UlEntry& property, std::uint16_t value);
    void U32(const UlEntry& property, std::uint32_t value);
    void I64(const UlEntry& property, std::int64_t value);
    void Rational(const UlEntry& property, const mxf::Rational& value);
    void Timestamp(const UlEntry& property, const mxf::Timestamp& value);
    void Version(const UlEntry& property, const ProductVersion& value);
    void Uuid(const UlEntry& property, const mxf::Uuid& value);
    void Ul(const UlEntry& property, const mxf::Ul& value);
    void Umid(const UlEntry& property, const mxf::Umid& value);
    void Utf16(const UlEntry& property, std::u16string_view value);
    /// ISO 646 characters, one byte each, no terminator.
    void Iso7(const UlEntry& property, std::string_view value);
    void Bytes(const UlEntry& property, const std::vector<std::uint8_t>& value);
    /// A batch of 16-byte items (an unordered set of strong references or labels): count, item
    /// size 16, then the items sorted by byte value, as asdcplib writes batches.
    void Batch(const UlEntry& property, std::vector<std::array<std::uint8_t, 16>> items);
    /// An array of 16-byte items (ordered strong references): count, item size 16, items in order.
    void Array(const UlEntry& property, const std::vector<std::array<std::uint8_t, 16>>& items);
    /// An item whose value is already coded.
    void Item(const UlEntry& property, const ByteWriter& value);

    /// Appends the set: key, length, items in the order they were added.
    void WriteTo(ByteWriter& out) const;

private:
    const UlEntry& _key;
    Primer& _primer;
    ByteWriter _items;
};

}  // namespace vantrel::mxf
