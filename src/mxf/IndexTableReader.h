#pragma once
// Reading index table segments (SMPTE 377M 10): the constant-size form (an EditUnitByteCount) and
// the variable-size form (an IndexEntryArray with one stream offset per edit unit).
#include <cstdint>
#include <vector>

#include "mxf/ByteReader.h"
#include "mxf/HeaderMetadataReader.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// One IndexTableSegment as read.
struct IndexSegment {
    std::uint64_t offset = 0;  ///< of its key in the file
    Rational editRate;
    std::int64_t startPosition = 0;
    std::int64_t duration = 0;
    std::uint32_t editUnitByteCount = 0;  ///< 0: variable size, streamOffsets holds the entries
    std::uint32_t indexSid = 0;
    std::uint32_t bodySid = 0;
    std::vector<std::uint64_t> streamOffsets;  ///< from the first essence byte, one per entry
};

/// The segments of one partition's index bytes, in file order.
class IndexTableReader {
public:
    /// Reads every IndexTableSegment in `bytes` (fill between them is skipped). Raises
    /// MxfFormatError for a segment or an entry array that does not fit.
    IndexTableReader(ByteReader bytes, const PrimerMap& primer);

    const std::vector<IndexSegment>& Segments() const noexcept { return _segments; }

private:
    std::vector<IndexSegment> _segments;
};

}  // namespace vantrel::mxf
