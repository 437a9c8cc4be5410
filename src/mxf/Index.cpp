// Index table segments, SMPTE 377M 10, in the AS-DCP footer form.
#include "mxf/Index.h"

#include <algorithm>

#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

void IndexTableSegment::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::IndexTableSegment, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Rational(dict::IndexEditRate, indexEditRate);
    set.I64(dict::IndexStartPosition, indexStartPosition);
    set.I64(dict::IndexDuration, indexDuration);
    set.U32(dict::EditUnitByteCount, editUnitByteCount);
    set.U32(dict::IndexSid, indexSid);
    set.U32(dict::BodySid, bodySid);
    set.U8(dict::SliceCount, sliceCount);
    set.U8(dict::PosTableCount, posTableCount);
    if (hasDeltaEntry) {
        ByteWriter delta;
        delta.U32(1);
        delta.U32(kDeltaEntrySize);
        delta.U8(0);   // PosTableIndex
        delta.U8(0);   // Slice
        delta.U32(0);  // ElementData
        set.Item(dict::DeltaEntryArray, delta);
    }
    ByteWriter entries;
    entries.U32(static_cast<std::uint32_t>(streamOffsets.size()));
    entries.U32(kIndexEntrySize);
    for (std::uint64_t offset : streamOffsets) {
        entries.U8(0);     // TemporalOffset
        entries.U8(0);     // KeyFrameOffset
        entries.U8(0x80);  // Flags: random access
        entries.U64(offset);
    }
    set.Item(dict::IndexEntryArray, entries);
    set.WriteTo(out);
}

IndexTable IndexTable::VariableSize(Rational editRate) { return IndexTable(editRate, 0); }

IndexTable IndexTable::ConstantSize(Rational editRate, std::uint32_t editUnitByteCount) {
    return IndexTable(editRate, editUnitByteCount);
}

void IndexTable::Add(std::uint64_t streamOffset) {
    if (_editUnitByteCount == 0) {
        _streamOffsets.push_back(streamOffset);
    }
    ++_duration;
}

std::size_t IndexTable::SegmentCount() const noexcept {
    if (_editUnitByteCount != 0 || _streamOffsets.empty()) {
        return 1;
    }
    return (_streamOffsets.size() + kEntriesPerSegment - 1) / kEntriesPerSegment;
}

void IndexTable::WriteTo(ByteWriter& out, Primer& primer, const std::function<Uuid()>& newUuid) const {
    IndexTableSegment segment;
    segment.indexEditRate = _editRate;
    segment.editUnitByteCount = _editUnitByteCount;
    if (_editUnitByteCount != 0) {
        segment.instanceUid = newUuid();
        segment.indexDuration = _duration;
        segment.WriteTo(out, primer);
        return;
    }
    segment.hasDeltaEntry = true;
    const std::span<const std::uint64_t> all(_streamOffsets);
    for (std::size_t segmentIndex = 0; segmentIndex < SegmentCount(); ++segmentIndex) {
        const std::size_t first = segmentIndex * kEntriesPerSegment;
        const std::size_t count = std::min(kEntriesPerSegment, all.size() - first);
        segment.instanceUid = newUuid();
        segment.indexStartPosition = static_cast<std::int64_t>(first);
        segment.indexDuration = static_cast<std::int64_t>(count);
        segment.streamOffsets = all.subspan(first, count);
        segment.WriteTo(out, primer);
    }
}

}  // namespace vantrel::mxf
