#pragma once
// The random index pack (SMPTE 377M 12): the last KLV of the file, listing every partition.
#include <cstdint>
#include <vector>

#include "mxf/Klv.h"

namespace vantrel::mxf {

struct RandomIndexPack {
    struct Entry {
        std::uint32_t bodySid;
        std::uint64_t byteOffset;
    };
    std::vector<Entry> partitions;

    /// Appends the pack: key, length, (BodySID, offset) pairs, then the pack's total size in 4 bytes.
    void WriteTo(ByteWriter& out) const;
};

}  // namespace vantrel::mxf
