// Header metadata reading: Primer pack (SMPTE 377M 9.2) and local sets (9.6).
#include "mxf/HeaderMetadataReader.h"

namespace vantrel::mxf {

namespace {

// Byte 6 of a local set's key: 2-byte tags and 2-byte lengths (SMPTE 336M 6.3.8).
constexpr std::uint8_t kLocalSetTwoByteTags = 0x53;

bool IsLocalSet(const Ul& key) {
    return key[0] == 0x06 && key[1] == 0x0e && key[4] == 0x02 && key[5] == kLocalSetTwoByteTags;
}

}  // namespace

PrimerMap HeaderMetadataReader::ReadPrimer(ByteReader value) {
    PrimerMap primer;
    const std::uint32_t count = value.BatchCount(18);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t tag = value.U16();
        primer[tag] = value.Array16();
    }
    return primer;
}

MetadataSet HeaderMetadataReader::ReadLocalSet(const Ul& key, std::uint64_t keyOffset, ByteReader value,
                                               const PrimerMap& primer) {
    MetadataSet set(key, keyOffset, value.Path());
    while (!value.AtEnd()) {
        const std::uint16_t tag = value.U16();
        const std::uint16_t length = value.U16();
        const std::uint64_t offset = value.Offset();
        const auto bytes = value.Bytes(length);
        if (const auto mapped = primer.find(tag); mapped != primer.end()) {
            set.AddItem(mapped->second, offset, bytes);
        } else if (const UlEntry* property = FindProperty(tag)) {
            set.AddItem(property->ul, offset, bytes);
        }
    }
    return set;
}

HeaderMetadataReader::HeaderMetadataReader(ByteReader bytes) {
    if (bytes.AtEnd()) {
        bytes.Fail("the header metadata is empty: no Primer pack");
    }
    const std::uint64_t primerOffset = bytes.Offset();
    const KlvHeader primerHeader = bytes.Klv();
    if (!Matches(dict::Primer, primerHeader.key)) {
        ByteReader(std::span<const std::uint8_t>(), primerOffset, bytes.Path())
            .Fail("the header metadata does not start with a Primer pack but " + FormatUl(primerHeader.key));
    }
    _primer = ReadPrimer(bytes.Sub(primerHeader.length));
    while (!bytes.AtEnd()) {
        const std::uint64_t offset = bytes.Offset();
        const KlvHeader header = bytes.Klv();
        ByteReader value = bytes.Sub(header.length);
        if (IsLocalSet(header.key)) {
            _sets.push_back(ReadLocalSet(header.key, offset, value, _primer));
        }
    }
}

const MetadataSet* HeaderMetadataReader::Find(const Uuid& instanceUid) const {
    for (const MetadataSet& set : _sets) {
        if (set.InstanceUid() == instanceUid) {
            return &set;
        }
    }
    return nullptr;
}

const MetadataSet* HeaderMetadataReader::FirstOf(const UlEntry& setKey) const {
    for (const MetadataSet& set : _sets) {
        if (set.Is(setKey)) {
            return &set;
        }
    }
    return nullptr;
}

}  // namespace vantrel::mxf
