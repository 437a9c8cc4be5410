// SPDX-License-Identifier: MIT
// Frame numbers, counts and the frame shown at each export time, against the timestamps each kind
// of container writes: every frame of a stream exported, each at its time.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/media/FrameTiming.h"

namespace vantrel::hosting::cli::test {
namespace {

using media::FrameTiming;
using media::Rescale;
using media::RescaleDown;
using media::TimeBase;

// A stream as a muxer writes it: `frames` frames at `rate`, each stamped with its time rounded to
// the nearest unit of the container's time base.
struct ContainerCase {
    const char* name;
    TimeBase streamBase;
    TimeBase rate;  // frames per second
    std::int64_t frames;
};

class FrameTimingTest : public testing::TestWithParam<ContainerCase> {
protected:
    std::vector<std::int64_t> Timestamps() const {
        const ContainerCase& c = GetParam();
        std::vector<std::int64_t> pts;
        for (std::int64_t j = 0; j < c.frames; ++j) {
            pts.push_back(Rescale(j, {c.rate.den, c.rate.num}, c.streamBase));
        }
        return pts;
    }
};

TEST_P(FrameTimingTest, CountsEveryFrameFromTheLastTimestampOrTheStatedLength) {
    const ContainerCase& c = GetParam();
    const FrameTiming timing(c.streamBase, c.rate);
    const std::vector<std::int64_t> pts = Timestamps();
    for (std::int64_t j = 0; j < c.frames; ++j) {
        ASSERT_EQ(timing.FrameNumber(pts[static_cast<std::size_t>(j)]), j) << "stamped " << pts[j];
    }
    // Matroska and WebM state no length: the last packet tells.
    EXPECT_EQ(timing.FrameNumber(pts.back()) + 1, c.frames);
    // MP4, MOV and AVI state the stream's length in its time base.
    EXPECT_EQ(timing.FramesIn(Rescale(c.frames, {c.rate.den, c.rate.num}, c.streamBase)), c.frames);
}

TEST_P(FrameTimingTest, ShowsAtEachExportTimeTheFrameWhoseTimeHasCome) {
    const ContainerCase& c = GetParam();
    const FrameTiming timing(c.streamBase, c.rate);
    const std::vector<std::int64_t> pts = Timestamps();
    // The media host's ticks, and ticks as coarse as a host may count them (24 or 25 a frame).
    for (const std::int64_t ticksPerSecond : {std::int64_t{254016000000}, std::int64_t{600}}) {
        for (const std::int64_t exportRate : {24, 25}) {
            const std::int64_t ticksPerFrame = ticksPerSecond / exportRate;
            // The export frames that lie within the stream.
            const std::int64_t exportFrames = RescaleDown(c.frames, {c.rate.den, c.rate.num}, {1, exportRate});
            std::size_t shown = 0;
            for (std::int64_t k = 0; k < exportFrames; ++k) {
                const std::int64_t time = k * ticksPerFrame;
                while (shown + 1 < pts.size() && timing.HasBegun(pts[shown + 1], time, {1, ticksPerSecond})) {
                    ++shown;
                }
                const std::int64_t expected = RescaleDown(k, {1, exportRate}, {c.rate.den, c.rate.num});
                ASSERT_EQ(static_cast<std::int64_t>(shown), expected)
                    << "export frame " << k << " at " << exportRate << " fps, " << ticksPerSecond << " ticks/s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, FrameTimingTest,
    testing::Values(
        // Matroska and WebM: milliseconds.
        ContainerCase{"MatroskaAt24", {1, 1000}, {24, 1}, 72}, ContainerCase{"MatroskaAt25", {1, 1000}, {25, 1}, 75},
        ContainerCase{"MatroskaAt48", {1, 1000}, {48, 1}, 144},
        ContainerCase{"MatroskaAtFilmNtsc", {1, 1000}, {24000, 1001}, 72},
        // MP4 and MOV as FFmpeg writes them: the rate's denominator doubled to 10000 or more.
        ContainerCase{"Mp4At24", {1, 12288}, {24, 1}, 72}, ContainerCase{"Mp4At25", {1, 12800}, {25, 1}, 75},
        ContainerCase{"Mp4At48", {1, 12288}, {48, 1}, 144},
        ContainerCase{"MovAtFilmNtsc", {1, 24000}, {24000, 1001}, 72},
        // QuickTime's classic time scale.
        ContainerCase{"MovTimescale600At24", {1, 600}, {24, 1}, 72},
        ContainerCase{"MovTimescale600At25", {1, 600}, {25, 1}, 75},
        // AVI: one unit per frame.
        ContainerCase{"AviAt24", {1, 24}, {24, 1}, 72}, ContainerCase{"AviAt48", {1, 48}, {48, 1}, 144},
        ContainerCase{"AviAtFilmNtsc", {1001, 24000}, {24000, 1001}, 72},
        // MPEG transport streams: 90 kHz, which 23.976 fps does not divide.
        ContainerCase{"MpegTsAt24", {1, 90000}, {24, 1}, 72},
        ContainerCase{"MpegTsAtFilmNtsc", {1, 90000}, {24000, 1001}, 72}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

// A variable rate: timestamps off the grid of the average rate count as they are, and without a
// rate a rounded timestamp counts up to half a unit early.
TEST(FrameTimingTest, TakesTimestampsOffTheGridAsTheyAre) {
    constexpr std::int64_t kTicks = 254016000000;
    const FrameTiming variable({1, 1000}, {30, 1});  // the grid: 0, 33.3, 66.7, 100 ms...
    EXPECT_FALSE(variable.HasBegun(50, kTicks / 1000 * 49, {1, kTicks}));
    EXPECT_TRUE(variable.HasBegun(50, kTicks / 1000 * 50, {1, kTicks}));
    // 33 ms and 34 ms (a muxer that rounds up) both stand for the grid's 33.3 ms.
    for (const std::int64_t pts : {33, 34}) {
        EXPECT_FALSE(variable.HasBegun(pts, kTicks / 1000 * 33, {1, kTicks})) << pts;
        EXPECT_TRUE(variable.HasBegun(pts, kTicks / 30, {1, kTicks})) << pts;
    }

    const FrameTiming unknown({1, 1000}, {0, 1});
    EXPECT_TRUE(unknown.HasBegun(42, kTicks / 24, {1, kTicks}));  // 41.667 ms: 42 is within half a unit
    EXPECT_FALSE(unknown.HasBegun(42, kTicks / 1000 * 41, {1, kTicks}));
    EXPECT_TRUE(FrameTiming({1, 24}, {0, 1}).HasBegun(1, 24 * 41, {1, 24000}));  // an allowance of 1 ms at most
    EXPECT_FALSE(FrameTiming({1, 24}, {0, 1}).HasBegun(1, 24 * 40, {1, 24000}));
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
