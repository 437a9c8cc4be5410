// SPDX-License-Identifier: MIT
// Rates on the command line: whole, decimal and ratio forms, in lowest terms, within what FFmpeg takes.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/cli/FrameRate.h"

namespace vantrel::hosting::cli {
namespace {

struct RateCase {
    const char* text;
    std::optional<media::TimeBase> rate;
};

class ParseFrameRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(ParseFrameRateTest, GivesTheRateInLowestTermsOrNone) {
    const RateCase& c = GetParam();
    const std::optional<media::TimeBase> rate = ParseFrameRate(c.text);
    ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.text;
    if (rate) {
        EXPECT_EQ(rate->num, c.rate->num) << c.text;
        EXPECT_EQ(rate->den, c.rate->den) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFrameRateTest,
    testing::Values(RateCase{"24", media::TimeBase{24, 1}}, RateCase{"23.976", media::TimeBase{2997, 125}},
                    RateCase{"24000/1001", media::TimeBase{24000, 1001}}, RateCase{"50/2", media::TimeBase{25, 1}},
                    RateCase{"0.5", media::TimeBase{1, 2}}, RateCase{"1000", media::TimeBase{1000, 1}},
                    RateCase{"1000.000001", std::nullopt}, RateCase{"0", std::nullopt}, RateCase{"24/0", std::nullopt},
                    RateCase{"-24", std::nullopt}, RateCase{"24fps", std::nullopt}, RateCase{"", std::nullopt},
                    RateCase{"1.0000001", std::nullopt}, RateCase{"9999999999/1", std::nullopt}));

}  // namespace
}  // namespace vantrel::hosting::cli
