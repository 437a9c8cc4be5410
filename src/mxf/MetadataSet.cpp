// Local sets as read, SMPTE 377M 9.6.
#include "mxf/MetadataSet.h"

#include <boost/throw_exception.hpp>

#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

MetadataSet::MetadataSet(const Ul& key, std::uint64_t offset, std::string path)
    : _key(key), _offset(offset), _path(std::move(path)) {}

Uuid MetadataSet::InstanceUid() const { return UlItem(dict::InstanceUid).value_or(Uuid{}); }

void MetadataSet::AddItem(const Ul& property, std::uint64_t offset, std::span<const std::uint8_t> value) {
    _items[property] = Value{offset, std::vector<std::uint8_t>(value.begin(), value.end())};
}

const MetadataSet::Value* MetadataSet::Find(const UlEntry& property) const {
    const auto found = _items.find(property.ul);
    return found == _items.end() ? nullptr : &found->second;
}

ByteReader MetadataSet::ReaderOf(const Value& value) const { return ByteReader(value.bytes, value.offset, _path); }

void MetadataSet::WrongSize(const UlEntry& property, const Value& value, const char* expected) const {
    BOOST_THROW_EXCEPTION(MxfFormatError(_path, value.offset,
                                         std::string(property.symbol) + " of " + std::to_string(value.bytes.size()) +
                                             " bytes (" + expected + " expected)"));
}

std::optional<ByteReader> MetadataSet::Item(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    return ReaderOf(*value);
}

std::optional<std::uint64_t> MetadataSet::Unsigned(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    ByteReader reader = ReaderOf(*value);
    switch (value->bytes.size()) {
        case 1:
            return reader.U8();
        case 2:
            return reader.U16();
        case 4:
            return reader.U32();
        case 8:
            return reader.U64();
        default:
            WrongSize(property, *value, "1, 2, 4 or 8");
    }
}

std::optional<std::int64_t> MetadataSet::Signed64(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->bytes.size() != 8) {
        WrongSize(property, *value, "8");
    }
    return ReaderOf(*value).I64();
}

std::optional<Rational> MetadataSet::RationalItem(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->bytes.size() != 8) {
        WrongSize(property, *value, "8");
    }
    return ReaderOf(*value).ReadRational();
}

std::optional<Ul> MetadataSet::UlItem(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->bytes.size() != 16) {
        WrongSize(property, *value, "16");
    }
    return ReaderOf(*value).Array16();
}

std::optional<Umid> MetadataSet::UmidItem(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->bytes.size() != 32) {
        WrongSize(property, *value, "32");
    }
    return ReaderOf(*value).ReadUmid();
}

std::optional<std::string> MetadataSet::Utf16Item(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    return ReaderOf(*value).Utf16ToEnd();
}

std::optional<std::string> MetadataSet::Iso7Item(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string text(value->bytes.begin(), value->bytes.end());
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

std::vector<Ul> MetadataSet::Array16Item(const UlEntry& property) const {
    const Value* value = Find(property);
    if (value == nullptr) {
        return {};
    }
    ByteReader reader = ReaderOf(*value);
    const std::uint32_t count = reader.BatchCount(16);
    std::vector<Ul> items;
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        items.push_back(reader.Array16());
    }
    return items;
}

std::vector<std::uint8_t> MetadataSet::BytesItem(const UlEntry& property) const {
    const Value* value = Find(property);
    return value == nullptr ? std::vector<std::uint8_t>{} : value->bytes;
}

}  // namespace vantrel::mxf
