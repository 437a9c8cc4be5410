#pragma once
// One local set of header metadata or of an index table (SMPTE 377M 9.6), as read: its key, its
// InstanceUID and its items by property UL.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mxf/ByteReader.h"
#include "mxf/Dictionary.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

class MetadataSet {
public:
    /// A set with key `key` whose KLV starts at `offset` of the file at `path`.
    MetadataSet(const Ul& key, std::uint64_t offset, std::string path);

    const Ul& Key() const noexcept { return _key; }
    std::uint64_t Offset() const noexcept { return _offset; }
    const std::string& Path() const noexcept { return _path; }
    /// True when the key is `setKey`'s under its match mode (the version byte ignored).
    bool Is(const UlEntry& setKey) const { return Matches(setKey, _key); }
    /// The InstanceUID item, zero when absent.
    Uuid InstanceUid() const;

    /// Records an item; a second item for the same property replaces the first.
    void AddItem(const Ul& property, std::uint64_t offset, std::span<const std::uint8_t> value);
    bool Has(const UlEntry& property) const { return _items.contains(property.ul); }

    /// A reader over the item's value, nothing when the set lacks it. The reader refers to the set,
    /// which must outlive it.
    std::optional<ByteReader> Item(const UlEntry& property) const;

    // Typed items: nothing when absent; MxfFormatError when the value has the wrong size.
    std::optional<std::uint64_t> Unsigned(const UlEntry& property) const;  ///< 1, 2, 4 or 8 bytes
    std::optional<std::int64_t> Signed64(const UlEntry& property) const;
    std::optional<Rational> RationalItem(const UlEntry& property) const;
    std::optional<Ul> UlItem(const UlEntry& property) const;  ///< also a UUID
    std::optional<Umid> UmidItem(const UlEntry& property) const;
    std::optional<std::string> Utf16Item(const UlEntry& property) const;
    /// ISO 646 text, one byte a character; trailing NULs dropped.
    std::optional<std::string> Iso7Item(const UlEntry& property) const;
    /// A batch or array of 16-byte items (strong references, labels); empty when absent.
    std::vector<Ul> Array16Item(const UlEntry& property) const;
    /// The raw bytes of the item; empty when absent.
    std::vector<std::uint8_t> BytesItem(const UlEntry& property) const;

private:
    struct Value {
        std::uint64_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const Value* Find(const UlEntry& property) const;
    ByteReader ReaderOf(const Value& value) const;
    [[noreturn]] void WrongSize(const UlEntry& property, const Value& value, const char* expected) const;

    Ul _key;
    std::uint64_t _offset;
    std::string _path;
    std::map<Ul, Value> _items;
};

}  // namespace vantrel::mxf
