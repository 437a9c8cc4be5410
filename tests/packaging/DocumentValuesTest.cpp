#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packaging/DocumentValues.h"

namespace vantrel::packaging::test {
namespace {

struct AspectCase {
    float ratio;
    const char* text;
};

class ScreenAspectRatioTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(ScreenAspectRatioTest, RoundsToTwoDecimalsAndWritesTheShortestText) {
    EXPECT_EQ(ScreenAspectRatioText(GetParam().ratio), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Containers, ScreenAspectRatioTest,
                         ::testing::Values(AspectCase{1998.0f / 1080.0f, "1.85"}, AspectCase{2048.0f / 858.0f, "2.39"},
                                           AspectCase{2048.0f / 1080.0f, "1.9"}, AspectCase{1920.0f / 1080.0f, "1.78"},
                                           AspectCase{2.0f, "2"}, AspectCase{1.0f, "1"}, AspectCase{0.0f, "0"},
                                           AspectCase{1.005f, "1"},     // 1.00499999... as a float
                                           AspectCase{1.125f, "1.13"},  // an exact half rounds away from zero
                                           AspectCase{12.5f, "12.5"}, AspectCase{123456.0f, "123456"}));

TEST(RateText, IsNumeratorSpaceDenominator) {
    EXPECT_EQ(RateText(24, 1), "24 1");
    EXPECT_EQ(RateText(25, 1), "25 1");
    EXPECT_EQ(RateText(24000, 1001), "24000 1001");
    EXPECT_EQ(RateText(-3, 2), "-3 2");
}

TEST(MainSoundConfigurationText, NamesTheSoundfieldAndEveryChannel) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {2, "51/L,R"}, {6, "51/L,R,C,LFE,Ls,Rs"},       {8, "71/L,R,C,LFE,Lss,Rss,Lrs,Rrs"},
        {1, "51/L"},   {7, "71/L,R,C,LFE,Lss,Rss,Lrs"}, {10, "71/L,R,C,LFE,Lss,Rss,Lrs,Rrs,-,-"},
    };
    for (const auto& [channels, text] : cases) {
        EXPECT_EQ(MainSoundConfigurationText(channels), text) << channels << " channels";
    }
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Base64Text, MatchesTheRfc4648Vectors) {
    EXPECT_EQ(Base64Text(Bytes("")), "");
    EXPECT_EQ(Base64Text(Bytes("f")), "Zg==");
    EXPECT_EQ(Base64Text(Bytes("fo")), "Zm8=");
    EXPECT_EQ(Base64Text(Bytes("foo")), "Zm9v");
    EXPECT_EQ(Base64Text(Bytes("foob")), "Zm9vYg==");
    EXPECT_EQ(Base64Text(Bytes("fooba")), "Zm9vYmE=");
    EXPECT_EQ(Base64Text(Bytes("foobar")), "Zm9vYmFy");
}

TEST(Base64Text, UsesPlusAndSlashAndNoLineBreaks) {
    EXPECT_EQ(Base64Text({0xFB, 0xFF, 0xBF}), "+/+/");
    const std::string long_text = Base64Text(std::vector<std::uint8_t>(100, 0xA5));
    EXPECT_EQ(long_text.size(), 136u);
    EXPECT_EQ(long_text.find('\n'), std::string::npos);
}

TEST(Base64Text, OfTheEmptyDigestIsTheKnownText) {
    const std::vector<std::uint8_t> emptySha1 = {0xda, 0x39, 0xa3, 0xee, 0x5e, 0x6b, 0x4b, 0x0d, 0x32, 0x55,
                                                 0xbf, 0xef, 0x95, 0x60, 0x18, 0x90, 0xaf, 0xd8, 0x07, 0x09};
    EXPECT_EQ(Base64Text(emptySha1), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
}

}  // namespace
}  // namespace vantrel::packaging::test
