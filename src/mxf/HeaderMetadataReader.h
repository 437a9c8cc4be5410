#pragma once
// Reading the header metadata of a partition (SMPTE 377M 9): the Primer pack, then local sets,
// fill and any other KLV packets, which are skipped.
#include <cstdint>
#include <map>
#include <vector>

#include "mxf/ByteReader.h"
#include "mxf/Dictionary.h"
#include "mxf/MetadataSet.h"

namespace vantrel::mxf {

/// The local tag to property UL map of a Primer pack.
using PrimerMap = std::map<std::uint16_t, Ul>;

/// The sets of one partition's header metadata, and the Primer that named their items.
class HeaderMetadataReader {
public:
    /// Reads `bytes`, which must start with the Primer pack. Raises MxfFormatError for a Primer
    /// or set that does not fit, or a missing Primer.
    explicit HeaderMetadataReader(ByteReader bytes);

    const PrimerMap& Primer() const noexcept { return _primer; }
    const std::vector<MetadataSet>& Sets() const noexcept { return _sets; }

    /// The set with this InstanceUID, or nullptr.
    const MetadataSet* Find(const Uuid& instanceUid) const;
    /// The first set of this kind, or nullptr.
    const MetadataSet* FirstOf(const UlEntry& setKey) const;

    /// Reads a Primer pack's value: count, item size 18, items of a tag and a UL.
    static PrimerMap ReadPrimer(ByteReader value);
    /// Reads a local set's value (2-byte tags and 2-byte lengths). A tag the Primer does not map is
    /// looked up among the fixed tags; an item whose property is still unknown is skipped.
    static MetadataSet ReadLocalSet(const Ul& key, std::uint64_t keyOffset, ByteReader value, const PrimerMap& primer);

private:
    PrimerMap _primer;
    std::vector<MetadataSet> _sets;
};

}  // namespace vantrel::mxf
