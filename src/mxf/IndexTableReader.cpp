// Index table segments, SMPTE 377M 10.2: the IndexEntryArray holds per entry a temporal offset,
// a key-frame offset, flags and an 8-byte stream offset, then slice and position-table data that
// AS-DCP files do not carry (skipped here when an item is larger).
#include "mxf/IndexTableReader.h"

#include <boost/throw_exception.hpp>

#include "mxf/Dictionary.h"
#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

namespace {

constexpr std::uint32_t kMinimumEntrySize = 11;

std::vector<std::uint64_t> ReadEntries(ByteReader entries) {
    const std::uint64_t start = entries.Offset();
    const std::uint32_t count = entries.U32();
    const std::uint32_t itemSize = entries.U32();
    if (count == 0) {
        return {};
    }
    if (itemSize < kMinimumEntrySize) {
        BOOST_THROW_EXCEPTION(MxfFormatError(entries.Path(), start,
                                             "index entries of " + std::to_string(itemSize) + " bytes (at least 11)"));
    }
    if (static_cast<std::uint64_t>(count) * itemSize > entries.Remaining()) {
        BOOST_THROW_EXCEPTION(MxfFormatError(entries.Path(), start,
                                             std::to_string(count) + " index entries of " + std::to_string(itemSize) +
                                                 " bytes run past the " + std::to_string(entries.Remaining()) +
                                                 " bytes of the array"));
    }
    std::vector<std::uint64_t> offsets;
    offsets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        entries.Skip(3);  // temporal offset, key-frame offset, flags
        offsets.push_back(entries.U64());
        entries.Skip(itemSize - kMinimumEntrySize);
    }
    return offsets;
}

}  // namespace

IndexTableReader::IndexTableReader(ByteReader bytes, const PrimerMap& primer) {
    while (!bytes.AtEnd()) {
        const std::uint64_t offset = bytes.Offset();
        const KlvHeader header = bytes.Klv();
        ByteReader value = bytes.Sub(header.length);
        if (!Matches(dict::IndexTableSegment, header.key)) {
            continue;  // fill, or anything else an index may be padded with
        }
        const MetadataSet set = HeaderMetadataReader::ReadLocalSet(header.key, offset, value, primer);
        IndexSegment segment;
        segment.offset = offset;
        segment.editRate = set.RationalItem(dict::IndexEditRate).value_or(Rational{});
        segment.startPosition = set.Signed64(dict::IndexStartPosition).value_or(0);
        segment.duration = set.Signed64(dict::IndexDuration).value_or(0);
        segment.editUnitByteCount = static_cast<std::uint32_t>(set.Unsigned(dict::EditUnitByteCount).value_or(0));
        segment.indexSid = static_cast<std::uint32_t>(set.Unsigned(dict::IndexSid).value_or(0));
        segment.bodySid = static_cast<std::uint32_t>(set.Unsigned(dict::BodySid).value_or(0));
        if (auto entries = set.Item(dict::IndexEntryArray)) {
            segment.streamOffsets = ReadEntries(*entries);
        }
        _segments.push_back(std::move(segment));
    }
}

}  // namespace vantrel::mxf
