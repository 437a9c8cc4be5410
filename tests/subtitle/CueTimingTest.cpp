#include <gtest/gtest.h>

#include "subtitle/CueTiming.h"

namespace vantrel::subtitle {
namespace {

constexpr std::int64_t kTicks = 254016000000;  // a host rate divisible by 24, 25 and 48000

SourceCue Cue(std::int64_t begin, std::int64_t end, std::int64_t number = 1) {
    SourceCue cue;
    cue.begin = begin;
    cue.end = end;
    cue.number = number;
    cue.text.lines = {{{"text"}}};
    return cue;
}

struct TimingCase {
    const char* name;
    std::int64_t begin;  // microseconds
    std::int64_t end;
    std::int64_t startSeconds1000;  // the range's start, in milliseconds
    std::int64_t lengthSeconds;
    CueTimeBase base;
    std::int64_t in;  // expected, or -1 when the cue is left out
    std::int64_t out;
};

class CueTimingTable : public testing::TestWithParam<TimingCase> {};

TEST_P(CueTimingTable, RoundsShiftsAndClips) {
    const TimingCase& c = GetParam();
    const CueRange range{c.startSeconds1000 * (kTicks / 1000), c.lengthSeconds * kTicks, kTicks};
    const std::vector<PackageCue> timed = TimeCues({Cue(c.begin, c.end)}, range, c.base);
    if (c.in < 0) {
        EXPECT_TRUE(timed.empty());
        return;
    }
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed[0].in, c.in);
    EXPECT_EQ(timed[0].out, c.out);
}

constexpr CueTimeBase kInterop{250, 1};
constexpr CueTimeBase k24{24, 1};
constexpr CueTimeBase k25{25, 1};

INSTANTIATE_TEST_SUITE_P(Cues, CueTimingTable,
                         testing::Values(
                             // 4 ms ticks: 1.001 s is tick 250.25, nearest 250; 1.002 s is 250.5, up to 251.
                             TimingCase{"TicksExact", 4000000, 6500000, 0, 60, kInterop, 1000, 1625},
                             TimingCase{"TicksDown", 1001000, 2003000, 0, 60, kInterop, 250, 501},
                             TimingCase{"TicksHalfUp", 1002000, 2006000, 0, 60, kInterop, 251, 502},
                             // Frames: 1.02 s is frame 24.48 at 24 (24), 25.5 at 25 (26).
                             TimingCase{"FramesAt24", 1020000, 3000000, 0, 60, k24, 24, 72},
                             TimingCase{"FramesAt25", 1020000, 3000000, 0, 60, k25, 26, 75},
                             // The range starts at 10 s: a cue at 12 s shows 2 s in; one before it is clipped to 0.
                             TimingCase{"Shifted", 12000000, 13000000, 10000, 60, kInterop, 500, 750},
                             TimingCase{"CutAtStart", 9000000, 11000000, 10000, 60, k24, 0, 24},
                             TimingCase{"BeforeStart", 5000000, 9000000, 10000, 60, k24, -1, -1},
                             // The range lasts 10 s: a cue crossing its end stops at the last whole unit.
                             TimingCase{"CutAtEnd", 9000000, 12000000, 0, 10, kInterop, 2250, 2500},
                             TimingCase{"AfterEnd", 10000000, 12000000, 0, 10, k25, -1, -1},
                             // Shorter than half a unit: rounds to nothing and is left out.
                             TimingCase{"TooShort", 1000000, 1010000, 0, 60, k24, -1, -1},
                             // A start inside a frame: 0.5 s in, a cue at 1.5 s is 1 s (24 frames) into the package.
                             TimingCase{"StartInsideFrame", 1500000, 2500000, 500, 60, k24, 24, 48}),
                         [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(CueTimingTest, OrdersByStartKeepingSourceOrderOfEqualStarts) {
    const CueRange range{0, 60 * kTicks, kTicks};
    const std::vector<PackageCue> timed =
        TimeCues({Cue(5000000, 6000000, 1), Cue(2000000, 3000000, 2), Cue(5000000, 7000000, 3)}, range, k24);
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[0].number, 2);
    EXPECT_EQ(timed[1].number, 1);
    EXPECT_EQ(timed[2].number, 3);
}

TEST(CueTimingTest, UnitsOfLongRangesAtFineHostRates) {
    // 27 hours at 2.5 x 10^11 ticks a second overflows 64 bits in the intermediate products.
    const CueRange range{0, 27 * 3600 * kTicks, kTicks};
    EXPECT_EQ(UnitsInRange(range, kInterop), 27 * 3600 * 250);
    EXPECT_EQ(UnitsFromMicroseconds(std::int64_t{26} * 3600 * 1000000 + 2000, range, kInterop),
              std::int64_t{26} * 3600 * 250 + 1);
}

}  // namespace
}  // namespace vantrel::subtitle
