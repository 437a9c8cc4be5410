// Local set coding, SMPTE 377M 9.6.
#include "mxf/LocalSet.h"

#include <algorithm>
#include <boost/throw_exception.hpp>
#include <stdexcept>
#include <string>

namespace vantrel::mxf {

void LocalSet::Item(const UlEntry& property, const ByteWriter& value) {
    if (value.Size() > 0xffff) {
        BOOST_THROW_EXCEPTION(std::logic_error("local set item " + std::string(property.name) +
                                               " exceeds 65535 bytes: " + std::to_string(value.Size())));
    }
    _primer.Use(property);
    _items.U16(property.localTag);
    _items.U16(static_cast<std::uint16_t>(value.Size()));
    _items.Bytes(value.Data());
}

void LocalSet::U8(const UlEntry& property, std::uint8_t value) {
    ByteWriter item;
    item.U8(value);
    Item(property, item);
}

void LocalSet::U16(const UlEntry& property, std::uint16_t value) {
    ByteWriter item;
    item.U16(value);
    Item(property, item);
}

void LocalSet::U32(const UlEntry& property, std::uint32_t value) {
    ByteWriter item;
    item.U32(value);
    Item(property, item);
}

void LocalSet::I64(const UlEntry& property, std::int64_t value) {
    ByteWriter item;
    item.I64(value);
    Item(property, item);
}

void LocalSet::Rational(const UlEntry& property, const mxf::Rational& value) {
    ByteWriter item;
    item.Rational(value);
    Item(property, item);
}

void LocalSet::Timestamp(const UlEntry& property, const mxf::Timestamp& value) {
    ByteWriter item;
    item.Timestamp(value);
    Item(property, item);
}

void LocalSet::Version(const UlEntry& property, const ProductVersion& value) {
    ByteWriter item;
    item.Version(value);
    Item(property, item);
}

void LocalSet::Uuid(const UlEntry& property, const mxf::Uuid& value) {
    ByteWriter item;
    item.Bytes(value);
    Item(property, item);
}

void LocalSet::Ul(const UlEntry& property, const mxf::Ul& value) {
    ByteWriter item;
    item.Bytes(value);
    Item(property, item);
}

void LocalSet::Umid(const UlEntry& property, const mxf::Umid& value) {
    ByteWriter item;
    item.Bytes(value);
    Item(property, item);
}

void LocalSet::Utf16(const UlEntry& property, std::u16string_view value) {
    ByteWriter item;
    item.Utf16(value);
    Item(property, item);
}

void LocalSet::Iso7(const UlEntry& property, std::string_view value) {
    ByteWriter item;
    item.Bytes(reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
    Item(property, item);
}

void LocalSet::Bytes(const UlEntry& property, const std::vector<std::uint8_t>& value) {
    ByteWriter item;
    item.Bytes(value);
    Item(property, item);
}

void LocalSet::Batch(const UlEntry& property, std::vector<std::array<std::uint8_t, 16>> items) {
    std::sort(items.begin(), items.end());
    Array(property, items);
}

void LocalSet::Array(const UlEntry& property, const std::vector<std::array<std::uint8_t, 16>>& items) {
    ByteWriter item;
    item.U32(static_cast<std::uint32_t>(items.size()));
    item.U32(16);
    for (const auto& entry : items) {
        item.Bytes(entry);
    }
    Item(property, item);
}

void LocalSet::WriteTo(ByteWriter& out) const {
    out.KlvHeader(_key.ul, _items.Size());
    out.Bytes(_items.Data());
}

}  // namespace vantrel::mxf
