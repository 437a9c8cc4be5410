#pragma once
// Partition packs (SMPTE 377M 6.1, 7.1): the header pack at byte 0 and the footer pack.
#include <cstdint>
#include <vector>

#include "mxf/Dictionary.h"
#include "mxf/Klv.h"

namespace vantrel::mxf {

struct PartitionPack {
    const UlEntry* key = &dict::ClosedCompleteHeader;  ///< OpenHeader, ClosedCompleteHeader or CompleteFooter
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 2;
    std::uint32_t kagSize = 1;
    std::uint64_t thisPartition = 0;
    std::uint64_t previousPartition = 0;
    std::uint64_t footerPartition = 0;
    std::uint64_t headerByteCount = 0;
    std::uint64_t indexByteCount = 0;
    std::uint32_t indexSid = 0;
    std::uint64_t bodyOffset = 0;
    std::uint32_t bodySid = 0;
    Ul operationalPattern{};
    std::vector<Ul> essenceContainers;  ///< written as a batch, sorted by byte value

    /// Bytes of the whole pack: key, length and value.
    std::size_t Size() const;
    void WriteTo(ByteWriter& out) const;
};

}  // namespace vantrel::mxf
