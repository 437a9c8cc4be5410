// SPDX-License-Identifier: MIT
// Which mapping an export takes by default, and the speed at which each plays the input.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "host/media/FrameMapping.h"

namespace vantrel::hosting::cli::test {
namespace {

using media::FrameMapping;
using media::PlaybackSpeed;
using media::TimeBase;

struct RuleCase {
    const char* name;
    TimeBase input;
    TimeBase package;
    FrameMapping expected;
    PlaybackSpeed framesSpeed;  // of FrameMapping::Frames
};

class FrameMappingRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(FrameMappingRuleTest, MapsFrameForFrameOnlyWithinATenthOfAPercent) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(media::DefaultFrameMapping(c.input, c.package), c.expected);
    const PlaybackSpeed frames = media::SpeedOf(FrameMapping::Frames, c.input, c.package);
    EXPECT_EQ(frames.num, c.framesSpeed.num);
    EXPECT_EQ(frames.den, c.framesSpeed.den);
    const PlaybackSpeed time = media::SpeedOf(FrameMapping::Time, c.input, c.package);
    EXPECT_TRUE(time.Normal());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameMappingRuleTest,
    testing::Values(RuleCase{"Ntsc24At24", {24000, 1001}, {24, 1}, FrameMapping::Frames, {1001, 1000}},
                    RuleCase{"Ntsc30At30", {30000, 1001}, {30, 1}, FrameMapping::Frames, {1001, 1000}},
                    RuleCase{"Ntsc48At48", {48000, 1001}, {48, 1}, FrameMapping::Frames, {1001, 1000}},
                    RuleCase{"Ntsc60At60", {60000, 1001}, {60, 1}, FrameMapping::Frames, {1001, 1000}},
                    RuleCase{"ExactRate", {24, 1}, {24, 1}, FrameMapping::Frames, {1, 1}},
                    RuleCase{"ATenthOfAPercentFaster", {24024, 1000}, {24, 1}, FrameMapping::Frames, {1000, 1001}},
                    RuleCase{"JustBeyondATenthOfAPercent", {24025, 1000}, {24, 1}, FrameMapping::Time, {960, 961}},
                    RuleCase{"PalAt24", {25, 1}, {24, 1}, FrameMapping::Time, {24, 25}},
                    RuleCase{"FilmAt25", {24, 1}, {25, 1}, FrameMapping::Time, {25, 24}},
                    RuleCase{"Ntsc24At25", {24000, 1001}, {25, 1}, FrameMapping::Time, {1001, 960}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// An average rate from a file's length comes in large terms (here 1251249/1250000 exactly): the speed is kept
// within 2^20, and all but exact.
TEST(FrameMappingSpeedTest, KeepsLargeTermsSmall) {
    const PlaybackSpeed speed = media::SpeedOf(FrameMapping::Frames, {10000000, 417083}, {24, 1});
    EXPECT_LE(speed.num, std::int64_t{1} << 20);
    EXPECT_LE(speed.den, std::int64_t{1} << 20);
    EXPECT_NEAR(static_cast<double>(speed.num) / static_cast<double>(speed.den), 1251249.0 / 1250000.0, 1e-12);
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
