#include <gtest/gtest.h>

#include <vector>

#include "mxf/Dictionary.h"
#include "mxf/Index.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

struct Segment {
    std::int64_t start;
    std::int64_t duration;
    std::uint32_t editUnitByteCount;
    bool hasDelta;
    std::vector<std::uint64_t> offsets;
};

std::vector<Segment> Segments(const Bytes& bytes) {
    std::vector<Segment> segments;
    for (const Packet& packet : ReadPackets(bytes)) {
        EXPECT_EQ(packet.key, dict::IndexTableSegment.ul);
        const auto items = ReadItems(bytes, packet);
        Segment segment{};
        segment.start = static_cast<std::int64_t>(U64(FindItem(items, 0x3f0c)->value.data()));
        segment.duration = static_cast<std::int64_t>(U64(FindItem(items, 0x3f0d)->value.data()));
        segment.editUnitByteCount = U32(FindItem(items, 0x3f05)->value.data());
        segment.hasDelta = FindItem(items, 0x3f09) != nullptr;
        const Bytes& entries = FindItem(items, 0x3f0a)->value;
        const std::uint32_t count = U32(entries.data());
        EXPECT_EQ(U32(entries.data() + 4), 11u);
        EXPECT_EQ(entries.size(), 8 + 11 * static_cast<std::size_t>(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(entries[8 + 11 * i + 2], 0x80) << "flags";
            segment.offsets.push_back(U64(entries.data() + 8 + 11 * i + 3));
        }
        segments.push_back(segment);
    }
    return segments;
}

Bytes Write(const IndexTable& index, Primer& primer) {
    ByteWriter out;
    index.WriteTo(out, primer, [] { return Uuid{7}; });
    return out.Data();
}

TEST(Index, VariableSizeEntriesSplitEvery5000) {
    IndexTable index = IndexTable::VariableSize({24, 1});
    for (std::uint64_t i = 0; i < 10001; ++i) {
        index.Add(i * 100);
    }
    EXPECT_EQ(index.Duration(), 10001);
    EXPECT_EQ(index.SegmentCount(), 3u);
    Primer primer;
    const auto segments = Segments(Write(index, primer));
    ASSERT_EQ(segments.size(), 3u);
    const std::pair<std::int64_t, std::int64_t> expected[] = {{0, 5000}, {5000, 5000}, {10000, 1}};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(segments[s].start, expected[s].first);
        EXPECT_EQ(segments[s].duration, expected[s].second);
        EXPECT_EQ(segments[s].offsets.size(), static_cast<std::size_t>(expected[s].second));
        EXPECT_EQ(segments[s].offsets.front(), static_cast<std::uint64_t>(expected[s].first) * 100);
        EXPECT_EQ(segments[s].editUnitByteCount, 0u);
        EXPECT_TRUE(segments[s].hasDelta);
    }
    EXPECT_TRUE(primer.Contains(0x3f09));
}

TEST(Index, OffsetsPast4GiBAreWrittenIn64Bits) {
    IndexTable index = IndexTable::VariableSize({24, 1});
    const std::uint64_t offsets[] = {0, 0xfffffff0ull, 0x100000010ull, 0x123456789abcull};
    for (std::uint64_t offset : offsets) {
        index.Add(offset);
    }
    Primer primer;
    const Bytes bytes = Write(index, primer);
    const auto segments = Segments(bytes);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].offsets, std::vector<std::uint64_t>(std::begin(offsets), std::end(offsets)));
    // The raw bytes of the third entry's StreamOffset.
    const auto items = ReadItems(bytes, ReadPackets(bytes)[0]);
    const Bytes& entries = FindItem(items, 0x3f0a)->value;
    EXPECT_EQ(Bytes(entries.begin() + 8 + 22 + 3, entries.begin() + 8 + 22 + 11),
              (Bytes{0, 0, 0, 0x01, 0, 0, 0, 0x10}));
}

TEST(Index, ConstantSizeIsOneSegmentWithoutEntries) {
    IndexTable index = IndexTable::ConstantSize({25, 1}, 34580);
    for (int i = 0; i < 25; ++i) {
        index.Add(static_cast<std::uint64_t>(i) * 34580);
    }
    Primer primer;
    const auto segments = Segments(Write(index, primer));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].duration, 25);
    EXPECT_EQ(segments[0].editUnitByteCount, 34580u);
    EXPECT_FALSE(segments[0].hasDelta);
    EXPECT_TRUE(segments[0].offsets.empty());
    EXPECT_FALSE(primer.Contains(0x3f09)) << "no DeltaEntryArray, so no Primer entry for it";
}

TEST(Index, NoFramesStillGivesOneEmptySegment) {
    Primer primer;
    const auto segments = Segments(Write(IndexTable::VariableSize({24, 1}), primer));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].duration, 0);
}

}  // namespace
}  // namespace vantrel::mxf::test
