// Random index pack, SMPTE 377M 12.
#include "mxf/Rip.h"

#include "mxf/Dictionary.h"

namespace vantrel::mxf {

void RandomIndexPack::WriteTo(ByteWriter& out) const {
    const std::uint64_t valueSize = 12 * static_cast<std::uint64_t>(partitions.size()) + 4;
    out.KlvHeader(dict::RandomIndexPack.ul, valueSize);
    for (const Entry& entry : partitions) {
        out.U32(entry.bodySid);
        out.U64(entry.byteOffset);
    }
    out.U32(static_cast<std::uint32_t>(KlvHeaderSize(valueSize) + valueSize));
}

}  // namespace vantrel::mxf
