#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "mxf/Dictionary.h"
#include "mxf/Klv.h"
#include "mxf/LocalSet.h"
#include "mxf/Partition.h"
#include "mxf/Primer.h"
#include "mxf/Rip.h"

namespace vantrel::mxf {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Klv, BerLengthsAreFourBytesUpTo16MiBThenNine) {
    const std::pair<std::uint64_t, Bytes> cases[] = {
        {0, {0x83, 0, 0, 0}},
        {120, {0x83, 0, 0, 0x78}},
        {0xffffff, {0x83, 0xff, 0xff, 0xff}},
        {0x1000000, {0x88, 0, 0, 0, 0, 0x01, 0, 0, 0}},
        {0x123456789a, {0x88, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9a}},
    };
    for (const auto& [length, expected] : cases) {
        ByteWriter out;
        out.Ber(length);
        EXPECT_EQ(out.Data(), expected) << length;
        EXPECT_EQ(BerLengthSize(length), expected.size()) << length;
    }
}

TEST(Klv, FillTakesExactlyTheBytesAsked) {
    for (std::size_t total : {20u, 21u, 11937u, 16384u}) {
        ByteWriter out;
        AppendFill(out, total);
        ASSERT_EQ(out.Size(), total);
        EXPECT_TRUE(std::equal(dict::KlvFill.ul.begin(), dict::KlvFill.ul.end(), out.Data().begin()));
        EXPECT_EQ(out.Data()[16], 0x83);
    }
    ByteWriter out;
    EXPECT_THROW(AppendFill(out, 19), std::logic_error);
}

TEST(Klv, LocalSetItemsAndPrimerEntries) {
    Primer primer;
    LocalSet set(dict::Sequence, primer);
    set.Uuid(dict::InstanceUid, Uuid{1, 2, 3});
    set.I64(dict::Duration, 3);
    set.Array(dict::StructuralComponents, {Uuid{9}, Uuid{4}});
    ByteWriter out;
    set.WriteTo(out);
    const Bytes& bytes = out.Data();
    ASSERT_EQ(bytes.size(), 16 + 4 + (4 + 16) + (4 + 8) + (4 + 8 + 32));
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{0x83, 0, 0, 76}));
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 24), (Bytes{0x3c, 0x0a, 0, 16}));
    EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.begin() + 52), (Bytes{0x02, 0x02, 0, 8, 0, 0, 0, 0, 0, 0, 0, 3}));
    // An array keeps its order.
    EXPECT_EQ(bytes[52 + 4 + 8], 9);
    EXPECT_EQ(bytes[52 + 4 + 8 + 16], 4);
    EXPECT_EQ(primer.Count(), 3u);
    EXPECT_TRUE(primer.Contains(0x3c0a) && primer.Contains(0x0202) && primer.Contains(0x1001));

    ByteWriter primerBytes;
    primer.WriteTo(primerBytes);
    ASSERT_EQ(primerBytes.Size(), 16 + 4 + 8 + 3 * 18);
    // Ascending tags.
    EXPECT_EQ(primerBytes.Data()[28], 0x02);
    EXPECT_EQ(primerBytes.Data()[28 + 18], 0x10);
    EXPECT_EQ(primerBytes.Data()[28 + 36], 0x3c);
}

TEST(Klv, BatchesAreWrittenSortedByValue) {
    Primer primer;
    LocalSet set(dict::ContentStorage, primer);
    set.Batch(dict::Packages, {Uuid{0xee}, Uuid{0x01}});
    ByteWriter out;
    set.WriteTo(out);
    EXPECT_EQ(out.Data()[20 + 4 + 8], 0x01);
    EXPECT_EQ(out.Data()[20 + 4 + 8 + 16], 0xee);
}

TEST(Klv, ItemsOver65535BytesAndNonPropertiesAreRefused) {
    Primer primer;
    LocalSet set(dict::Sequence, primer);
    EXPECT_THROW(set.Bytes(dict::CodingStyleDefault, Bytes(70000)), std::logic_error);
    EXPECT_THROW(primer.Use(dict::Preface), std::logic_error);
}

TEST(Klv, PartitionPackValuesAre64Bits) {
    PartitionPack pack;
    pack.key = &dict::CompleteFooter;
    pack.thisPartition = 0x123456789aull;
    pack.footerPartition = 0x123456789aull;
    pack.indexByteCount = 173;
    pack.indexSid = 129;
    pack.operationalPattern = dict::InteropOpAtom.ul;
    pack.essenceContainers = {dict::Jpeg2000FrameWrapping.ul, dict::GenericContainerMultipleMappings.ul};
    ByteWriter out;
    pack.WriteTo(out);
    ASSERT_EQ(out.Size(), pack.Size());
    ASSERT_EQ(out.Size(), 140u);
    const Bytes& bytes = out.Data();
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 36), (Bytes{0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9a}));
    EXPECT_EQ(Bytes(bytes.begin() + 44, bytes.begin() + 52), (Bytes{0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9a}));
    // The batch is sorted: the multiple-mappings label (version byte 03) before JPEG 2000's (07).
    EXPECT_EQ(bytes[108 + 7], 0x03);
    EXPECT_EQ(bytes[124 + 7], 0x07);
}

TEST(Klv, RandomIndexPackEndsWithItsSize) {
    RandomIndexPack rip;
    rip.partitions = {{1, 0}, {0, 0x100000000ull}};
    ByteWriter out;
    rip.WriteTo(out);
    ASSERT_EQ(out.Size(), 48u);
    EXPECT_EQ(Bytes(out.Data().begin() + 36, out.Data().end()), (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x30}));
}

}  // namespace
}  // namespace vantrel::mxf
