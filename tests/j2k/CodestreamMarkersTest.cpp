/*
 * Checks ParseJ2kMainHeader against a reference codestream from disk, a synthetic one, and damaged
 * copies of the synthetic one. Success must give a header with the expected fields; refusal must
 * give no header and a non-empty error text.
 */
#include <gtest/gtest.h>

#include "j2k/CodestreamMarkers.h"
#include "support/MxfTestSupport.h"

namespace vantrel::j2k::test {
using namespace vantrel::mxf::test;
namespace {

TEST(J2kCodestream, ReadsTheReferenceMainHeader) {
    const auto reference = ReferenceDirectory();
    if (!reference) {
        GTEST_SKIP() << "fixtures/interop-reference not found (VANTREL_SHARED_DIR)";
    }
    const Bytes codestream = ReadFile(*reference / "j2c" / "f01.j2c");
    std::string error;
    const auto header = ParseJ2kMainHeader(codestream.data(), codestream.size(), error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->rsiz, 3);
    EXPECT_EQ(header->xsiz, 2048u);
    EXPECT_EQ(header->ysiz, 1080u);
    EXPECT_EQ(header->xTsiz, 2048u);
    EXPECT_EQ(header->csiz, 3);
    // Fatal on mismatch, because the next check indexes components[2].
    ASSERT_EQ(header->components.size(), 3u);
    // Ssiz 0x0b is the bit depth less one, so 12 bits unsigned; 1, 1 means no subsampling.
    EXPECT_EQ(header->components[2], (std::array<std::uint8_t, 3>{0x0b, 1, 1}));
    // As asdcp-info prints them for the reference file.
    EXPECT_EQ(header->codingStyleDefault,
              (Bytes{0x01, 0x04, 0x00, 0x01, 0x01, 0x05, 0x03, 0x03, 0x00, 0x00, 0x77, 0x88, 0x88, 0x88, 0x88, 0x88}));
    // One style byte plus a two-byte step for each subband: five levels give 3 * 5 + 1 = 16
    // subbands, so 1 + 32 = 33.
    EXPECT_EQ(header->quantizationDefault.size(), 33u);
    EXPECT_EQ(header->quantizationDefault[0], 0x42);
}

TEST(J2kCodestream, ReadsASyntheticMainHeader) {
    const Bytes codestream = FakeCodestream(1998, 1080);
    std::string error;
    const auto header = ParseJ2kMainHeader(codestream.data(), codestream.size(), error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->xsiz, 1998u);
    EXPECT_EQ(header->quantizationDefault, (Bytes{0x42, 0x97, 0x20}));
}

// Malformed main headers, each named for its defect.
TEST(J2kCodestream, RefusesMalformedMainHeaders) {
    const Bytes good = FakeCodestream(2048, 1080);
    // Cuts from a fresh copy, so each case has one defect. The offsets rely on FakeCodestream's
    // layout: SOC at 0, SIZ at 2, COD at 51, QCD at 71.
    auto without = [&](std::size_t from, std::size_t count) {
        Bytes bytes = good;
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
        return bytes;
    };
    Bytes wrongSizLength = good;
    // Low byte of the SIZ length: three components need 38 + 3 * 3 = 47, and 40 leaves a fraction
    // of a component.
    wrongSizLength[5] = 40;
    Bytes segmentPastEnd = good;
    segmentPastEnd[53] = 0xff;  // COD length
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"no SOC", without(0, 2)},
        {"no SIZ", without(2, 49)},
        {"no COD", without(51, 20)},
        {"no QCD", without(71, 7)},
        {"SIZ length does not fit its components", wrongSizLength},
        {"marker segment past the end", segmentPastEnd},
        {"JPEG file", Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 16}},
    };
    for (const auto& [name, bytes] : cases) {
        // Declared inside the loop so that an earlier case's message cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ParseJ2kMainHeader(bytes.data(), bytes.size(), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
}  // namespace vantrel::j2k::test
