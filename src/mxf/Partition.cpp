// Partition packs, SMPTE 377M 6.1.
#include "mxf/Partition.h"

#include <algorithm>

namespace vantrel::mxf {

namespace {

std::uint64_t ValueSize(const PartitionPack& pack) {
    return 2 + 2 + 4 + 8 * 5 + 4 + 8 + 4 + 16 + 8 + 16 * static_cast<std::uint64_t>(pack.essenceContainers.size());
}

}  // namespace

std::size_t PartitionPack::Size() const { return KlvHeaderSize(ValueSize(*this)) + ValueSize(*this); }

void PartitionPack::WriteTo(ByteWriter& out) const {
    out.KlvHeader(key->ul, ValueSize(*this));
    out.U16(majorVersion);
    out.U16(minorVersion);
    out.U32(kagSize);
    out.U64(thisPartition);
    out.U64(previousPartition);
    out.U64(footerPartition);
    out.U64(headerByteCount);
    out.U64(indexByteCount);
    out.U32(indexSid);
    out.U64(bodyOffset);
    out.U32(bodySid);
    out.Bytes(operationalPattern);
    std::vector<Ul> sorted = essenceContainers;
    std::sort(sorted.begin(), sorted.end());
    out.U32(static_cast<std::uint32_t>(sorted.size()));
    out.U32(16);
    for (const Ul& label : sorted) {
        out.Bytes(label);
    }
}

}  // namespace vantrel::mxf
