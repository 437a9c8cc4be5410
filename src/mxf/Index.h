#pragma once
// Index table segments (SMPTE 377M 10) as AS-DCP writes them in the footer: for frame-wrapped
// JPEG 2000, variable-size entries, a new segment every 5000 entries; for frame-wrapped PCM, one
// constant-size segment with an EditUnitByteCount and no entries.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// One IndexTableSegment set. Every entry it lists is a key frame (flags 0x80: random access) with
/// temporal and key-frame offsets 0, and a 64-bit stream offset from the first essence byte.
struct IndexTableSegment {
    Uuid instanceUid{};
    Rational indexEditRate;
    std::int64_t indexStartPosition = 0;
    std::int64_t indexDuration = 0;
    std::uint32_t editUnitByteCount = 0;  // 0: variable size, the entries give the offsets
    std::uint32_t indexSid = 129;
    std::uint32_t bodySid = 1;
    std::uint8_t sliceCount = 0;
    std::uint8_t posTableCount = 0;
    bool hasDeltaEntry = false;  // one delta entry (PosTableIndex 0, Slice 0, ElementData 0)
    std::span<const std::uint64_t> streamOffsets;

    static constexpr std::uint32_t kIndexEntrySize = 11;
    static constexpr std::uint32_t kDeltaEntrySize = 6;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// The index of one track file, built while frames are written; it holds 8 bytes per frame.
class IndexTable {
public:
    static constexpr std::size_t kEntriesPerSegment = 5000;

    /// Variable-size edit units: one entry per frame, segments of at most 5000 entries.
    static IndexTable VariableSize(Rational editRate);
    /// Constant-size edit units of `editUnitByteCount` bytes (key, length and value): one segment.
    static IndexTable ConstantSize(Rational editRate, std::uint32_t editUnitByteCount);

    /// Records the next edit unit, whose KLV key is `streamOffset` bytes after the first essence byte.
    void Add(std::uint64_t streamOffset);

    std::int64_t Duration() const noexcept { return _duration; }
    /// Segments WriteTo writes: at least one, even for no frames.
    std::size_t SegmentCount() const noexcept;

    /// Appends every segment; each takes its InstanceUID from `newUuid`.
    void WriteTo(ByteWriter& out, Primer& primer, const std::function<Uuid()>& newUuid) const;

private:
    IndexTable(Rational editRate, std::uint32_t editUnitByteCount)
        : _editRate(editRate), _editUnitByteCount(editUnitByteCount) {}

    Rational _editRate;
    std::uint32_t _editUnitByteCount;  // 0: variable size
    std::int64_t _duration = 0;
    std::vector<std::uint64_t> _streamOffsets;  // variable size only
};

}  // namespace vantrel::mxf
