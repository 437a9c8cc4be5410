// SPDX-License-Identifier: MIT
// vantrel-dcp mapping the input's frames to the package's: frame for frame, with the sound resampled
// to stay in step, or by the clock. Each input frame shows its number; a tone burst begins with the
// last one. ffmpeg decodes the package's pictures and sound.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "cli/FarmTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;

constexpr int kPackageWidth = 1998;  // Flat
constexpr int kMiddleRow = 539;

// Frame n shows two grey halves as limited-range luma: the left 16 + 16 (n mod 12), the right
// 16 + 16 (n div 12).
const char* const kNumberedFrames =
    "format=yuv420p,geq=lum='if(lt(X,16),16+16*mod(N,12),16+16*floor(N/12))':cb=128:cr=128";

// The digit 16 + 16 m encodes, from the Y' of its grey in the package: limited-range luma becomes
// RGB 255 * 16 m / 219, then X'Y'Z' as the plug-in's tables make it (gamma 2.2, Y' = Y^(1/2.6) * 0.965).
int DigitOf(int yPrime) {
    int best = 0;
    double bestDistance = 1e9;
    for (int m = 0; m < 15; ++m) {
        const double grey = 16.0 * m / 219.0;
        const double expected = std::pow(std::pow(grey, 2.2), 1 / 2.6) * 0.965 * 4095;
        if (std::abs(expected - yPrime) < bestDistance) {
            bestDistance = std::abs(expected - yPrime);
            best = m;
        }
    }
    return best;
}

// The input frame number every picture frame of a track file shows.
std::vector<int> FrameNumbers(const std::filesystem::path& trackFile, const TempDirectory& dir) {
    const std::filesystem::path strip = dir / "strip.xyz";
    Ffmpeg({"-i", trackFile.string(), "-vf",
            "crop=" + std::to_string(kPackageWidth) + ":1:0:" + std::to_string(kMiddleRow), "-f", "rawvideo",
            "-pix_fmt", "xyz12le", strip.string()});
    const std::string bytes = ReadText(strip);
    const std::size_t frameBytes = std::size_t{kPackageWidth} * 3 * 2;
    const auto yPrime = [&bytes](std::size_t frame, std::size_t x) {
        const std::size_t at = frame * frameBytes + (x * 3 + 1) * 2;
        return (static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8) >> 4;
    };
    std::vector<int> numbers;
    for (std::size_t frame = 0; frame < bytes.size() / frameBytes; ++frame) {
        numbers.push_back(DigitOf(yPrime(frame, kPackageWidth / 4)) +
                          12 * DigitOf(yPrime(frame, kPackageWidth * 3 / 4)));
    }
    return numbers;
}

// The left channel of a sound track file, in full scale.
std::vector<float> LeftChannel(const std::filesystem::path& trackFile) {
    const ProcessResult result =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", trackFile.string(), "-f", "f32le", "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<float> left;
    for (std::size_t at = 0; at + 8 <= result.out.size(); at += 8) {
        float sample = 0;
        std::memcpy(&sample, result.out.data() + at, sizeof sample);
        left.push_back(sample);
    }
    return left;
}

struct MappingCase {
    const char* name;
    const char* inputRate;  // as ffmpeg reads it
    double inputFps;
    int inputFrames;
    int packageRate;
    const char* mapping;  // the --frame-mapping given; empty for the default
    int packageFrames;
    std::function<int(int)> shown;  // the input frame that package frame k shows
    double burstAt;                 // where the last input frame's sound begins in the package, in seconds
    const char* summary;
};

class FrameMappingExportTest : public testing::TestWithParam<MappingCase> {};

TEST_P(FrameMappingExportTest, ShowsTheExpectedInputFramesWithTheSoundInStep) {
    const MappingCase& c = GetParam();
    TempDirectory dir;
    const std::filesystem::path input = dir / "numbered.mov";
    // inputFrames pictures (the source stops half-way through the frame after the last), and sound to the end of
    // the last.
    const double lastFrame = (c.inputFrames - 1) / c.inputFps;
    char pictures[64];
    std::snprintf(pictures, sizeof pictures, "color=black:s=32x16:r=%s:d=%.9f,", c.inputRate,
                  (c.inputFrames - 0.5) / c.inputFps);
    char burst[160];
    std::snprintf(burst, sizeof burst,
                  "aevalsrc='if(gte(t,%.9f),0.5*sin(2*PI*1000*(t-%.9f)),0)':s=48000:c=stereo:d=%.9f", lastFrame,
                  lastFrame, c.inputFrames / c.inputFps);
    Ffmpeg({"-f", "lavfi", "-i", pictures + std::string(kNumberedFrames), "-f", "lavfi", "-i", burst, "-c:v", "libx264",
            "-qp", "0", "-c:a", "pcm_s24le", input.string()});
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> arguments{
        "export", input.string(), "-o", (dir / "mapped").string(), "-r", std::to_string(c.packageRate)};
    if (*c.mapping != '\0') {
        arguments.insert(arguments.end(), {"--frame-mapping", c.mapping});
    }
    const ProcessResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("\n  " + std::string(c.summary)));
    EXPECT_THAT(result.out,
                HasSubstr(std::to_string(c.packageFrames) + " frames at " + std::to_string(c.packageRate) + " fps"));

    std::vector<int> expected;
    for (int k = 0; k < c.packageFrames; ++k) {
        expected.push_back(c.shown(k));
    }
    EXPECT_EQ(FrameNumbers(OnlyFile(dir / "mapped", "_video.mxf"), dir), expected);

    const std::vector<float> sound = LeftChannel(OnlyFile(dir / "mapped", "_audio.mxf"));
    EXPECT_EQ(sound.size(), static_cast<std::size_t>(c.packageFrames) * 48000 / c.packageRate);
    std::size_t onset = 0;
    while (onset < sound.size() && std::abs(sound[onset]) < 0.25f) {
        ++onset;
    }
    ASSERT_LT(onset, sound.size()) << "no burst";
    // It crosses a quarter of full scale a twelfth of a millisecond after it begins.
    EXPECT_NEAR(onset / 48000.0, c.burstAt + 1 / 12000.0, 0.0003);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameMappingExportTest,
    testing::Values(
        // Frame for frame, the last frame's sound comes with the last package frame.
        MappingCase{"Ntsc24At24", "24000/1001", 24000 / 1001.0, 48, 24, "", 48, [](int k) { return k; }, 47 / 24.0,
                    "frame mapping: frames, 23.976 fps played at 24 fps (0.1 % faster, the sound resampled with it)"},
        MappingCase{"Ntsc24At24ByTheClock", "24000/1001", 24000 / 1001.0, 48, 24, "time", 48,
                    [](int k) { return k * 1000 / 1001; },  // the first frame twice, the last lost
                    47 * 1001 / 24000.0, "frame mapping: time, 23.976 fps taken at 24 fps"},
        MappingCase{"PalAt24AsASpeedChange", "25", 25, 50, 24, "frames", 50, [](int k) { return k; }, 49 / 24.0,
                    "frame mapping: frames, 25 fps played at 24 fps (4 % slower, the sound resampled with it)"},
        MappingCase{"PalAt24ByTheClock", "25", 25, 50, 24, "", 48, [](int k) { return k * 25 / 24; }, 49 / 25.0,
                    "frame mapping: time, 25 fps taken at 24 fps"},
        MappingCase{"FilmAt25AsASpeedChange", "24", 24, 48, 25, "frames", 48, [](int k) { return k; }, 47 / 25.0,
                    "frame mapping: frames, 24 fps played at 25 fps (4.17 % faster, the sound resampled with it)"}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// At the package's own rate, frame for frame is what the clock gives: the same codestreams and sound.
TEST(FrameMappingExportTest, AtThePackagesRateMapsAsTheClockDoes) {
    TempDirectory dir;
    const std::filesystem::path input = dir / "clip.mp4";
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x180:r=24:d=1", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=44100:duration=1", "-c:v", "mpeg4", "-c:a", "aac", input.string()});
    ASSERT_FALSE(HasFailure());
    const ProcessResult byDefault = RunCli({"export", input.string(), "-o", (dir / "default").string()});
    const ProcessResult byTime =
        RunCli({"export", input.string(), "-o", (dir / "time").string(), "--frame-mapping", "time"});
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    ASSERT_EQ(byTime.status, 0) << byTime.err;
    EXPECT_THAT(byDefault.out, HasSubstr("\n  frame mapping: frames, 24 fps at 24 fps\n"));
    for (const char* suffix : {"_video.mxf", "_audio.mxf"}) {
        const std::vector<std::string> frames = EssenceDigests(OnlyFile(dir / "default", suffix));
        EXPECT_EQ(frames.size(), 24u) << suffix;
        EXPECT_EQ(frames, EssenceDigests(OnlyFile(dir / "time", suffix))) << suffix;
    }
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
