#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"
#include "j2k/CinemaEncoder.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {
namespace {

// opj_dump reads our main header as our marker reader does, value for value: the image and tile, the coding
// style, the ladder's step sizes, and the marker list with TLM's length for 2-byte tile indexes. (It does not list
// tile-parts; their count and lengths are checked against TLM by the marker reader and by j2c_check.py.)
struct DumpCase {
    const char* name;
    int width;
    int height;
    int quality;
};

class OpjDumpTest : public ::testing::TestWithParam<DumpCase> {};

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

TEST_P(OpjDumpTest, ShowsTheProfileAndTheLadder) {
    if (!test::HaveCommand("opj_dump"))
        GTEST_SKIP() << "opj_dump is not installed";
    const DumpCase& c = GetParam();
    const bool fourK = profile::IsFourK(c.width, c.height);
    const test::Picture picture = test::Gradient(c.width, c.height);
    CinemaEncoder encoder({c.width, c.height, c.quality, profile::kMaxCodestreamBytes});
    std::vector<std::uint8_t> codestream;
    encoder.Encode(picture.samples.data(), codestream);
    const test::Markers markers = test::ReadMarkers(codestream);

    const test::TemporaryDirectory dir;
    test::WriteFile(dir.File("frame.j2c"), codestream);
    int status = 0;
    const std::string dump = test::RunCommand("opj_dump -i '" + dir.File("frame.j2c") + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << dump;

    EXPECT_EQ(Matches(dump, R"(x1=(\d+), y1=)"), std::vector<std::string>{std::to_string(markers.width)});
    EXPECT_EQ(Matches(dump, R"(y1=(\d+)\n)"), std::vector<std::string>{std::to_string(markers.height)});
    EXPECT_EQ(Matches(dump, R"(numcomps=(\d+))"), std::vector<std::string>{"3"});
    EXPECT_EQ(Matches(dump, R"(prec=(\d+))"),
              std::vector<std::string>(3, std::to_string(markers.componentSizes[0] + 1)));
    EXPECT_EQ(Matches(dump, R"(sgnd=(\d+))"), std::vector<std::string>(3, "0"));
    EXPECT_EQ(Matches(dump, R"(tdx=(\d+))"), std::vector<std::string>{std::to_string(c.width)});
    EXPECT_EQ(Matches(dump, R"(tw=(\d+), th=1)"), std::vector<std::string>{"1"});
    EXPECT_EQ(Matches(dump, R"(prg=0x(\d+))"), std::vector<std::string>{std::to_string(markers.progression)});
    EXPECT_EQ(Matches(dump, R"(numlayers=(\d+))"), std::vector<std::string>{std::to_string(markers.layers)});
    EXPECT_EQ(Matches(dump, R"(mct=(\d+))"), std::vector<std::string>{std::to_string(markers.mct)});
    EXPECT_EQ(Matches(dump, R"(numresolutions=(\d+))"),
              std::vector<std::string>(3, std::to_string(markers.levels + 1)));
    EXPECT_EQ(Matches(dump, R"(cblkw=2\^(\d+))"), std::vector<std::string>(3, std::to_string(markers.blockWidth + 2)));
    EXPECT_EQ(Matches(dump, R"(cblksty=(\d+))"), std::vector<std::string>(3, std::to_string(markers.blockStyle)));
    EXPECT_EQ(Matches(dump, R"(qmfbid=(\d+))"), std::vector<std::string>(3, std::to_string(markers.transform)));
    EXPECT_EQ(Matches(dump, R"(preccintsize \(w,h\)=([^\n]*))"),
              std::vector<std::string>(3, "(7,7) (8,8) (8,8) (8,8) (8,8) (8,8) "));
    EXPECT_EQ(Matches(dump, R"(qntsty=(\d+))"), std::vector<std::string>(3, std::to_string(markers.sqcd & 0x1F)));
    EXPECT_EQ(Matches(dump, R"(numgbits=(\d+))"), std::vector<std::string>(3, std::to_string(markers.sqcd >> 5)));

    // The step sizes: the ladder entry's values, each as its closest exponent and mantissa.
    std::string steps;
    for (double s : profile::LadderSteps(c.quality, fourK)) {
        const StepCode code = QuantisationSteps::Represent(s);
        steps += "(" + std::to_string(code.mantissa) + "," + std::to_string(code.exponent) + ") ";
    }
    EXPECT_EQ(Matches(dump, R"(stepsizes \(m,e\)=([^\n]*))"), std::vector<std::string>(3, steps));

    // The marker list: SOC, SIZ, COD, QCD, TLM at their positions; TLM of 2 + 22 bytes holds three records of a
    // 2-byte tile index and a 4-byte length.
    EXPECT_EQ(Matches(dump, R"(type=(0x[0-9a-f]+, pos=\d+, len=\d+))"),
              (std::vector<std::string>{"0xff4f, pos=0, len=2", "0xff51, pos=2, len=49", "0xff52, pos=51, len=20",
                                        "0xff5c, pos=71, len=37", "0xff55, pos=108, len=24"}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, OpjDumpTest,
                         ::testing::Values(DumpCase{"TwoK54", 2048, 1080, 54}, DumpCase{"TwoK45", 1998, 858, 45},
                                           DumpCase{"FourK66", 3996, 2160, 66}),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::j2k
