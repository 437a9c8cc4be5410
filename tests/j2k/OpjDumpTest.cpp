/*
 * Checks the main header of codestreams by comparing two readings of the same bytes: opj_dump's
 * printed text, picked apart with regular expressions, and the tests' marker reader.
 * ExpectDumpAgrees does the comparison and hands back the reader's values, which the tests then
 * hold against what the encoder was asked for. Running it on a stream made by opj_compress tests
 * the reader apart from our encoder. Tests skip when the programs they need are not installed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"
#include "j2k/CinemaEncoder.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {
namespace {

// opj_dump and the tests' marker reader read the same main header value for value: the image and tile, the
// components, the coding style, the step sizes and the marker list with positions and lengths. That holds for
// OpenJPEG's own cinema codestream (which checks the reader) and for ours; for ours the values are also the
// profile's and the ladder's. (opj_dump does not list tile-parts; the reader and j2c_check.py check them against
// TLM.)

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    // Returns the first capture group of each match in text order, so a pattern needs one group.
    // No match gives an empty list, which fails a comparison with expected values instead of
    // passing unnoticed. The regex is a named object because the iterator keeps a pointer to it.
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

// Lower-case digits, as the patterns below expect. The longest result, 0x and eight digits with
// its terminator, takes 11 of the 16 bytes.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// opj_dump's text of the codestream, checked against the reader's values; the reader's values are returned.
test::Markers ExpectDumpAgrees(const std::vector<std::uint8_t>& codestream) {
    // The checks in this function are EXPECT, not ASSERT, because GoogleTest's fatal assertions
    // return without a value and cannot be used where one is returned. A mismatch is therefore
    // recorded and the rest is still compared.
    const test::Markers m = test::ReadMarkers(codestream);
    const test::TemporaryDirectory dir;
    test::WriteFile(dir.File("frame.j2c"), codestream);
    const test::ProcessResult dumped = test::RunProgram({"opj_dump", "-i", dir.File("frame.j2c")});
    const std::string dump = dumped.out + dumped.err;
    EXPECT_EQ(dumped.status, 0) << dump;
    // Builds the list a pattern should find: the same value n times. This also fixes how often a
    // line occurs, once for the image or tile and once per component for coding parameters.
    const auto times = [](std::size_t n, const std::string& value) { return std::vector<std::string>(n, value); };
    const std::size_t components = m.componentSizes.size();

    // The ", y0=" in the pattern keeps the tile origin out: text such as tx0=0, ty0=0 does not
    // match.
    EXPECT_EQ(Matches(dump, R"(x0=(\d+), y0=)"), times(1, std::to_string(m.x0)));
    EXPECT_EQ(Matches(dump, R"(x1=(\d+), y1=)"), times(1, std::to_string(m.width)));
    EXPECT_EQ(Matches(dump, R"(y1=(\d+)\n)"), times(1, std::to_string(m.height)));
    EXPECT_EQ(Matches(dump, R"(numcomps=(\d+))"), times(1, std::to_string(components)));
    std::vector<std::string> precisions, signs, subsampling;
    for (std::size_t c = 0; c < components; ++c) {
        // The byte holds the precision less one in its low 7 bits and the sign in the top bit, so
        // 11 means 12 bits, unsigned.
        precisions.push_back(std::to_string((m.componentSizes[c] & 0x7F) + 1));
        signs.push_back(std::to_string(m.componentSizes[c] >> 7));
        subsampling.push_back(std::to_string(m.subsampling[c].first) +
                              ", dy=" + std::to_string(m.subsampling[c].second));
    }
    EXPECT_EQ(Matches(dump, R"(prec=(\d+))"), precisions);
    EXPECT_EQ(Matches(dump, R"(sgnd=(\d+))"), signs);
    // One group takes both values, so the expected string has the form "1, dy=1". The tile size
    // does not match, as its second value is written tdy.
    EXPECT_EQ(Matches(dump, R"(dx=(\d+, dy=\d+))"), subsampling);
    EXPECT_EQ(Matches(dump, R"(tdx=(\d+, tdy=\d+))"),
              times(1, std::to_string(m.tileWidth) + ", tdy=" + std::to_string(m.tileHeight)));
    // The line break and exactly two tabs select the tile's own coding style; a csty line indented
    // more deeply is passed over.
    EXPECT_EQ(Matches(dump, R"(\n\t\t csty=(0x[0-9a-f]+))"), times(1, Hex(static_cast<unsigned>(m.scod))));
    EXPECT_EQ(Matches(dump, R"(prg=(0x[0-9a-f]+))"), times(1, Hex(static_cast<unsigned>(m.progression))));
    EXPECT_EQ(Matches(dump, R"(numlayers=(\d+))"), times(1, std::to_string(m.layers)));
    EXPECT_EQ(Matches(dump, R"(mct=(\d+))"), times(1, std::to_string(m.mct)));
    EXPECT_EQ(Matches(dump, R"(numresolutions=(\d+))"), times(components, std::to_string(m.levels + 1)));
    // The codestream stores the block size exponent less 2, so a stored 3 is shown as 2^5, a width
    // of 32.
    EXPECT_EQ(Matches(dump, R"(cblkw=2\^(\d+))"), times(components, std::to_string(m.blockWidth + 2)));
    EXPECT_EQ(Matches(dump, R"(cblkh=2\^(\d+))"), times(components, std::to_string(m.blockHeight + 2)));
    EXPECT_EQ(Matches(dump, R"(cblksty=(\d+))"), times(components, std::to_string(m.blockStyle)));
    EXPECT_EQ(Matches(dump, R"(qmfbid=(\d+))"), times(components, std::to_string(m.transform)));
    // Width exponent is the low half of each byte and height exponent the high half: 0x87 gives
    // "(7,8) ". The space after the last pair must stay, because the group captures up to the end
    // of the line.
    std::string precincts;
    for (std::uint8_t p : m.precincts)
        precincts += "(" + std::to_string(p & 0xF) + "," + std::to_string(p >> 4) + ") ";
    EXPECT_EQ(Matches(dump, R"(preccintsize \(w,h\)=([^\n]*))"), times(components, precincts));
    // Style and guard bits share one byte: 0x22 is style 2 with 1 guard bit.
    EXPECT_EQ(Matches(dump, R"(qntsty=(\d+))"), times(components, std::to_string(m.sqcd & 0x1F)));
    EXPECT_EQ(Matches(dump, R"(numgbits=(\d+))"), times(components, std::to_string(m.sqcd >> 5)));
    // Each step has its exponent in the top 5 bits and its mantissa in the low 11, but the dump
    // prints the mantissa first: 30725 is exponent 15 and mantissa 5, shown as "(5,15) ".
    std::string steps;
    for (std::uint16_t s : m.steps)
        steps += "(" + std::to_string(s & 0x7FF) + "," + std::to_string(s >> 11) + ") ";
    EXPECT_EQ(Matches(dump, R"(stepsizes \(m,e\)=([^\n]*))"), times(components, steps));
    std::vector<std::string> segments;
    // Comparing the whole list covers order as well as values, so a segment that is missing, added
    // or moved in either reading fails.
    for (const auto& segment : m.mainHeader) {
        segments.push_back(Hex(segment.marker) + ", pos=" + std::to_string(segment.position) +
                           ", len=" + std::to_string(segment.length));
    }
    EXPECT_EQ(Matches(dump, R"(type=(0x[0-9a-f]+, pos=\d+, len=\d+))"), segments);
    return m;
}

struct DumpCase {
    const char* name;
    int width;
    int height;
    int quality;
};

class OpjDumpTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(OpjDumpTest, ShowsTheProfileAndTheLadderOfOurs) {
    if (!test::HaveProgram("opj_dump"))
        GTEST_SKIP() << "opj_dump is not installed";
    const DumpCase& c = GetParam();
    const test::Picture picture = test::Gradient(c.width, c.height);
    CinemaEncoder encoder({c.width, c.height, c.quality, profile::kMaxCodestreamBytes});
    std::vector<std::uint8_t> codestream;
    encoder.Encode(picture.samples.data(), codestream);
    const test::Markers m = ExpectDumpAgrees(codestream);

    EXPECT_EQ(m.componentSizes, (std::vector<std::uint8_t>{11, 11, 11}));
    std::vector<std::uint16_t> steps;
    // The ladder gives real step sizes, while the header holds rounded codes. Each step is put
    // through the same Represent call and packed as in the header, so the comparison is exact.
    for (double s : profile::LadderSteps(c.quality, profile::IsFourK(c.width, c.height))) {
        const StepCode code = QuantisationSteps::Represent(s);
        steps.push_back(static_cast<std::uint16_t>(code.exponent << 11 | code.mantissa));
    }
    EXPECT_EQ(m.steps, steps);
    // SOC, SIZ, COD, QCD, then TLM of 2 + 22 bytes: three records of a 2-byte index and a 4-byte length. 4K has a
    // POC of 2 + 16 bytes before it and six tile-parts: 2 + 40 bytes.
    const bool fourK = profile::IsFourK(c.width, c.height);
    // Fatal on a wrong count, because the lines below index the fifth segment and take the last
    // one.
    ASSERT_EQ(m.mainHeader.size(), fourK ? 6u : 5u);
    if (fourK) {
        EXPECT_EQ(m.mainHeader[4].marker, 0xFF5F);
        EXPECT_EQ(m.mainHeader[4].length, 18u);
    }
    EXPECT_EQ(m.mainHeader.back().marker, 0xFF55);
    EXPECT_EQ(m.mainHeader.back().length, fourK ? 42u : 24u);
    EXPECT_EQ(m.tileParts.size(), fourK ? 6u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, OpjDumpTest,
                         ::testing::Values(DumpCase{"TwoK54", 2048, 1080, 54}, DumpCase{"TwoK45", 1998, 858, 45},
                                           DumpCase{"FourK66", 3996, 2160, 66}),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

// The expected values here come from a stream our encoder had no part in, so an error shared by
// encoder and reader would show up.
TEST(OpjDumpReaderTest, ReadsOpenJpegsCinemaCodestreamAsOpjDumpDoes) {
    if (!test::HaveProgram("opj_dump") || !test::HaveProgram("opj_compress")) {
        GTEST_SKIP() << "opj_dump or opj_compress is not installed";
    }
    // A 12-bit picture as a PPM of maximum 4095, encoded by OpenJPEG with its cinema 2K settings.
    const test::Picture picture = test::Natural(2048, 1080);
    std::string header = "P6\n2048 1080\n4095\n";
    std::vector<std::uint8_t> ppm(header.begin(), header.end());
    for (std::size_t i = 0; i < picture.samples.size(); ++i) {
        if (i % 4 == 3)
            continue;
        // The top 12 bits of each colour sample are written as two bytes, high byte first, as PPM
        // requires for a maximum above 255: 65535 becomes 4095, bytes 0x0F and 0xFF. The fourth
        // sample of each pixel is skipped, since PPM holds three.
        const int value = picture.samples[i] >> 4;
        ppm.push_back(static_cast<std::uint8_t>(value >> 8));
        ppm.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    const test::TemporaryDirectory dir;
    test::WriteFile(dir.File("picture.ppm"), ppm);
    const test::ProcessResult compressed =
        test::RunProgram({"opj_compress", "-i", dir.File("picture.ppm"), "-o", dir.File("theirs.j2c"), "-cinema2K",
                          "24", "-GuardBits", "1"});
    ASSERT_EQ(compressed.status, 0) << compressed.out << compressed.err;
    const test::Markers m = ExpectDumpAgrees(test::ReadFile(dir.File("theirs.j2c")));
    EXPECT_EQ(m.rsiz, 3);
    EXPECT_EQ(m.tileParts.size(), 3u);
}

}  // namespace
}  // namespace vantrel::j2k
