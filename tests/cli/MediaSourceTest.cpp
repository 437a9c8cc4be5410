// SPDX-License-Identifier: MIT
// The media host against files that ffmpeg makes: pictures fitted and picked by time, sound mapped
// to the export's channels at 48 kHz.
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "host/media/MediaAudioSource.h"
#include "host/media/MediaError.h"
#include "host/media/MediaFrameSource.h"
#include "host/media/PictureScaler.h"

namespace vantrel::hosting::cli::test {
namespace {

using media::AspectRatio;
using media::FitPicture;
using media::MediaAudioSource;
using media::MediaError;
using media::MediaFrameSource;
using media::PictureRect;
using testing::HasSubstr;

constexpr std::int64_t kTicksPerSecond = 254016000000;  // divisible by 24, 25 and 48000

// ---------------------------------------------------------------------------------------------
// Fitting a picture into a container.

struct FitCase {
    const char* name;
    int sourceWidth, sourceHeight;
    AspectRatio sourceAspect;
    int frameWidth, frameHeight;
    PictureRect expected;
};

class FitPictureTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, KeepsTheShapeCentredAndEven) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitPicture(c.sourceWidth, c.sourceHeight, c.sourceAspect, c.frameWidth, c.frameHeight, {1, 1}),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Containers, FitPictureTest,
                         testing::Values(
                             // 1525.33 wide, to the nearest even width
                             FitCase{"HdInScope", 1920, 1080, {1, 1}, 2048, 858, {261, 0, 1526, 858}},
                             FitCase{"HdInFlat", 1920, 1080, {1, 1}, 1998, 1080, {39, 0, 1920, 1080}},
                             FitCase{"HdInFull", 1920, 1080, {1, 1}, 2048, 1080, {64, 0, 1920, 1080}},
                             FitCase{"ScopeInScope", 2048, 858, {1, 1}, 2048, 858, {0, 0, 2048, 858}},
                             // 2.39:1 in 1.85:1 leaves bars above and below: 837.07 high, to the nearest even height
                             FitCase{"WideInFlat", 4096, 1716, {1, 1}, 1998, 1080, {0, 121, 1998, 838}},
                             // sample aspect ratios: 4:3 PAL and anamorphic HD
                             FitCase{"PalFourThreeInFlat", 720, 576, {16, 15}, 1998, 1080, {279, 0, 1440, 1080}},
                             FitCase{"AnamorphicHdInScope", 1440, 1080, {4, 3}, 2048, 858, {261, 0, 1526, 858}},
                             FitCase{"UnknownAspectIsSquare", 1920, 1080, {0, 1}, 1998, 1080, {39, 0, 1920, 1080}}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pictures.

// A bottom-up BGRA buffer as the host hands it to its frame source.
struct HostFrame {
    int width, height;
    std::vector<std::uint8_t> bytes;

    HostFrame(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w * h * 4), 0xAB) {}
    std::uint8_t* TopRow() { return bytes.data() + static_cast<std::size_t>((height - 1) * width * 4); }
    std::int64_t Step() const { return -std::int64_t{width} * 4; }
    // x from the left, y from the top of the picture.
    std::array<int, 4> Pixel(int x, int y) const {
        const std::uint8_t* p = bytes.data() + static_cast<std::size_t>(((height - 1 - y) * width + x) * 4);
        return {p[0], p[1], p[2], p[3]};
    }
};

void WritePpm(const std::filesystem::path& file, int width, int height,
              const std::function<std::array<std::uint8_t, 3>(int, int)>& rgb) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto c = rgb(x, y);
            out.write(reinterpret_cast<const char*>(c.data()), 3);
        }
    }
}

TEST(MediaFrameSourceTest, DrawsTheTopOfThePictureLastInMemoryWithBlackBarsBeside) {
    TempDirectory dir;
    // 32 × 32: red above, blue below.
    WritePpm(dir / "picture.ppm", 32, 32, [](int, int y) {
        return y < 16 ? std::array<std::uint8_t, 3>{255, 0, 0} : std::array<std::uint8_t, 3>{0, 0, 255};
    });
    MediaFrameSource source(dir / "picture.ppm", {24, 1});
    HostFrame frame(64, 32);
    source.Render(0, kTicksPerSecond, frame.width, frame.height, frame.TopRow(), frame.Step(), SampleDepth::Eight);

    using Bgra = std::array<int, 4>;
    EXPECT_EQ(frame.Pixel(20, 2), (Bgra{0, 0, 255, 255}));   // red, top of the picture
    EXPECT_EQ(frame.Pixel(40, 29), (Bgra{255, 0, 0, 255}));  // blue, bottom
    EXPECT_EQ(frame.Pixel(0, 5), (Bgra{0, 0, 0, 255}));      // bars left and right of the square picture
    EXPECT_EQ(frame.Pixel(63, 30), (Bgra{0, 0, 0, 255}));
    // The first row in memory is the bottom of the picture.
    EXPECT_EQ(frame.bytes[32 * 4 + 0], 255);
    EXPECT_EQ(source.FramesRendered(), 1);

    // A still picture is shown at every time.
    EXPECT_TRUE(source.Reader().Still());
    source.Render(600 * kTicksPerSecond, kTicksPerSecond, frame.width, frame.height, frame.TopRow(), frame.Step(),
                  SampleDepth::Eight);
    EXPECT_EQ(frame.Pixel(20, 2), (Bgra{0, 0, 255, 255}));
}

// Every frame of 3 s at 24, 25 and 48 fps in each container, picked at each export time. A frame
// tells its number by two grey halves, the left 16 + 16 × (n mod 12), the right 16 + 16 × (n div 12),
// as limited-range luma: far enough apart to survive lossy coding.
constexpr int kCodeWidth = 32;
constexpr int kCodeHeight = 16;
constexpr int kSeconds = 3;
const char* const kNumberedFrames =
    "format=yuv420p,geq=lum='if(lt(X,16),16+16*mod(N,12),16+16*floor(N/12))':cb=128:cr=128";

struct Muxing {
    const char* name;
    const char* file;  // its extension names the container
    std::vector<std::string> codec;
};

const Muxing kMuxings[] = {
    {"MatroskaFfv1", "ffv1.mkv", {"-c:v", "ffv1"}},
    {"MatroskaH264", "h264.mkv", {"-c:v", "libx264", "-qp", "0"}},
    {"WebmVp8", "vp8.webm", {"-c:v", "libvpx", "-crf", "4", "-b:v", "2M"}},
    {"WebmVp9", "vp9.webm", {"-c:v", "libvpx-vp9", "-lossless", "1"}},
    {"Mp4H264", "h264.mp4", {"-c:v", "libx264", "-qp", "0"}},
    {"MovH264", "h264.mov", {"-c:v", "libx264", "-qp", "0"}},
    {"AviFfv1", "ffv1.avi", {"-c:v", "ffv1"}},
};

// The number of the frame drawn in `frame`, as the two halves tell it.
int FrameNumberOf(const std::array<int, 4>& left, const std::array<int, 4>& right) {
    // Limited-range luma 16 + 16 m comes out as 255 × 16 m / 219.
    const auto level = [](int green) { return static_cast<int>(std::lround(green * 219.0 / 255.0 / 16.0)); };
    return level(left[1]) + 12 * level(right[1]);
}

struct TimingCase {
    const Muxing* muxing;
    int sourceRate;
};

// The number of the source frame drawn at export frame `index`.
int FrameAt(MediaFrameSource& source, std::int64_t index, int exportRate) {
    HostFrame frame(kCodeWidth, kCodeHeight);
    source.Render(index * (kTicksPerSecond / exportRate), kTicksPerSecond, kCodeWidth, kCodeHeight, frame.TopRow(),
                  frame.Step(), SampleDepth::Eight);
    return FrameNumberOf(frame.Pixel(4, 8), frame.Pixel(kCodeWidth - 4, 8));
}

class FramesByTimeTest : public testing::TestWithParam<TimingCase> {};

TEST_P(FramesByTimeTest, CountsEveryFrameAndShowsEachAtItsExportTime) {
    const TimingCase& c = GetParam();
    TempDirectory dir;
    const std::filesystem::path file = dir / c.muxing->file;
    std::vector<std::string> arguments{"-f", "lavfi", "-i",
                                       "color=black:s=" + std::to_string(kCodeWidth) + "x" +
                                           std::to_string(kCodeHeight) + ":r=" + std::to_string(c.sourceRate) +
                                           ":d=" + std::to_string(kSeconds) + "," + kNumberedFrames};
    arguments.insert(arguments.end(), c.muxing->codec.begin(), c.muxing->codec.end());
    arguments.push_back(file.string());
    Ffmpeg(arguments);
    ASSERT_FALSE(HasFailure());

    for (const int exportRate : {24, 25}) {
        SCOPED_TRACE(std::to_string(exportRate) + " fps export");
        MediaFrameSource source(file, {exportRate, 1});
        EXPECT_EQ(source.Reader().Decoder().FrameCount(), kSeconds * c.sourceRate);
        const std::int64_t frames = kSeconds * exportRate;
        const auto expected = [&c, exportRate](std::int64_t k) {
            return static_cast<int>(k * c.sourceRate / exportRate);
        };
        for (std::int64_t k = 0; k < frames; ++k) {
            ASSERT_EQ(FrameAt(source, k, exportRate), expected(k)) << "export frame " << k;
        }
        for (const std::int64_t k : {std::int64_t{3}, frames - 1, std::int64_t{0}, frames / 2}) {
            EXPECT_EQ(FrameAt(source, k, exportRate), expected(k)) << "export frame " << k << " asked for again";
        }
        try {
            FrameAt(source, frames, exportRate);
            FAIL() << "a frame after the end was drawn";
        } catch (const MediaError& error) {
            EXPECT_THAT(error.what(), HasSubstr(" ends at 00:00:03.000: no picture at 00:00:03.000"));
        }
    }
}

std::vector<TimingCase> TimingCases() {
    std::vector<TimingCase> cases;
    for (const Muxing& muxing : kMuxings) {
        for (const int sourceRate : {24, 25, 48}) {
            cases.push_back({&muxing, sourceRate});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Containers, FramesByTimeTest, testing::ValuesIn(TimingCases()),
                         [](const testing::TestParamInfo<TimingCase>& info) {
                             return std::string(info.param.muxing->name) + "At" + std::to_string(info.param.sourceRate);
                         });

// An image sequence: one image per frame at the rate asked for, whatever FFmpeg's own (25).
struct SequenceCase {
    const char* name;
    int imageRate;
    int exportRate;
};

class ImageSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(ImageSequenceTest, ShowsOneImagePerFrameAtItsRate) {
    const SequenceCase& c = GetParam();
    constexpr int kImages = 30;
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "color=black:s=32x16:r=25," + std::string(kNumberedFrames), "-frames:v",
            std::to_string(kImages), "-pix_fmt", "rgb24", (dir / "%04d.png").string()});
    ASSERT_FALSE(HasFailure());
    MediaFrameSource source(dir / "%04d.png", {c.imageRate, 1});
    ASSERT_EQ(source.Reader().Decoder().FrameCount(), kImages);
    EXPECT_EQ(source.Reader().Decoder().FrameRate().num, c.imageRate);
    const std::int64_t frames = std::int64_t{kImages} * c.exportRate / c.imageRate;
    for (std::int64_t k = 0; k < frames; ++k) {
        HostFrame frame(32, 16);
        source.Render(k * (kTicksPerSecond / c.exportRate), kTicksPerSecond, 32, 16, frame.TopRow(), frame.Step(),
                      SampleDepth::Eight);
        ASSERT_EQ(FrameNumberOf(frame.Pixel(4, 8), frame.Pixel(28, 8)), k * c.imageRate / c.exportRate)
            << "export frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ImageSequenceTest,
                         testing::Values(SequenceCase{"AtTheExportRate", 24, 24},
                                         SequenceCase{"AtTheOtherExportRate", 25, 25},
                                         SequenceCase{"EachImageForTwoFrames", 12, 24}),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// Frames mapped one to one: package frame N shows input frame N, whatever the two rates.
struct OneToOneCase {
    const char* name;
    const char* file;
    const char* inputRate;  // as ffmpeg reads it
    media::TimeBase inputFps;
    int packageRate;
};

class FramesOneToOneTest : public testing::TestWithParam<OneToOneCase> {};

TEST_P(FramesOneToOneTest, ShowsInputFrameNAtPackageFrameN) {
    const OneToOneCase& c = GetParam();
    constexpr int kFrames = 75;
    TempDirectory dir;
    const std::filesystem::path file = dir / c.file;
    Ffmpeg({"-f", "lavfi", "-i", "color=black:s=32x16:r=" + std::string(c.inputRate) + "," + kNumberedFrames,
            "-frames:v", std::to_string(kFrames), "-c:v", "libx264", "-qp", "0", file.string()});
    ASSERT_FALSE(HasFailure());
    MediaFrameSource source(file, {c.packageRate, 1}, {}, media::FrameMapping::Frames, {c.packageRate, 1});
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_EQ(FrameAt(source, k, c.packageRate), k) << "package frame " << k;
    }
    for (const int k : {3, kFrames - 1, 0, kFrames / 2}) {
        EXPECT_EQ(FrameAt(source, k, c.packageRate), k) << "package frame " << k << " asked for again";
    }
    const std::string end = media::FormatTime(kFrames, {c.inputFps.den, c.inputFps.num});
    try {
        FrameAt(source, kFrames, c.packageRate);
        FAIL() << "a frame after the end was drawn";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr(" ends at " + end + ": no picture at " + end));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FramesOneToOneTest,
                         testing::Values(OneToOneCase{"Ntsc24At24", "ntsc24.mov", "24000/1001", {24000, 1001}, 24},
                                         OneToOneCase{"Ntsc30At30", "ntsc30.mp4", "30000/1001", {30000, 1001}, 30},
                                         OneToOneCase{"Ntsc48At48", "ntsc48.mkv", "48000/1001", {48000, 1001}, 48},
                                         OneToOneCase{"Ntsc60At60", "ntsc60.mp4", "60000/1001", {60000, 1001}, 60},
                                         OneToOneCase{"PalAt24", "pal.mov", "25", {25, 1}, 24},
                                         OneToOneCase{"FilmAt25", "film.mkv", "24", {24, 1}, 25}),
                         [](const testing::TestParamInfo<OneToOneCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pictures of more than 8 bits a component.

// A bottom-up 16-bit BGRA buffer, as the host hands it to a deep source.
struct HostFrame16 {
    int width, height;
    std::vector<std::uint16_t> samples;

    HostFrame16(int w, int h) : width(w), height(h), samples(static_cast<std::size_t>(w * h * 4), 0xABAB) {}
    std::uint8_t* TopRow() {
        return reinterpret_cast<std::uint8_t*>(samples.data() + static_cast<std::size_t>((height - 1) * width * 4));
    }
    std::int64_t Step() const { return -std::int64_t{width} * 8; }
    // Red, green, blue, alpha at x from the left, y from the top.
    std::array<int, 4> Rgba(int x, int y) const {
        const std::uint16_t* p = samples.data() + static_cast<std::size_t>(((height - 1 - y) * width + x) * 4);
        return {p[2], p[1], p[0], p[3]};
    }
};

// Limited-range luma of `bits` bits as full-scale 16-bit RGB.
constexpr double LimitedGrey(int level, int bits) {
    const double scale = 1 << (bits - 8);
    return (level - 16 * scale) / (219 * scale) * 65535;
}

struct DeepCase {
    const char* name;
    const char* file;
    const char* picture;  // an ffmpeg filter drawing the left half and the right half of 32 x 16
    std::vector<std::string> codec;
    std::array<double, 4> left, right;  // the red, green, blue and alpha expected in 16 bits
    double tolerance;
};

// What FFmpeg's scaler leaves short of full scale (10-bit white at 65472, YUV white at 65283) comes out
// at 65535, and every level where its own bits put it: in the picture's size and scaled up.
class DeepPictureTest : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepPictureTest, KeepsEveryLevelInSixteenBits) {
    const DeepCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> arguments{
        "-f", "lavfi", "-i", std::string("color=black:s=32x16:d=0.04,") + c.picture, "-frames:v", "1"};
    arguments.insert(arguments.end(), c.codec.begin(), c.codec.end());
    arguments.push_back((dir / c.file).string());
    Ffmpeg(arguments);
    ASSERT_FALSE(HasFailure());
    MediaFrameSource source(dir / c.file, {24, 1});
    ASSERT_EQ(source.Depth(), SampleDepth::Sixteen);
    for (const int scale : {1, 3}) {
        HostFrame16 frame(32 * scale, 16 * scale);
        source.Render(0, kTicksPerSecond, frame.width, frame.height, frame.TopRow(), frame.Step(),
                      SampleDepth::Sixteen);
        for (const auto& [x, expected] : {std::pair{4, c.left}, {27, c.right}}) {
            const std::array<int, 4> actual = frame.Rgba(x * scale, 8 * scale);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(actual[i], expected[i], c.tolerance)
                    << "sample " << i << " at " << x << " of 32, scaled by " << scale;
            }
        }
    }
    // The same source for a host of 8 bits alone: white is 255.
    HostFrame frame(32, 16);
    source.Render(0, kTicksPerSecond, 32, 16, frame.TopRow(), frame.Step(), SampleDepth::Eight);
    EXPECT_EQ(frame.Pixel(4, 8)[3], 255);
    EXPECT_EQ(frame.Pixel(4, 8)[1], static_cast<int>(c.left[1] / 257 + 0.5));
}

constexpr double kOpaque = 65535;

INSTANTIATE_TEST_SUITE_P(
    Formats, DeepPictureTest,
    testing::Values(
        // BT.709 limited range: Y' 502, Cr 600 gives R 0.6547, G 0.4540, B 0.5
        DeepCase{"Yuv444p10",
                 "yuv10.mkv",
                 "format=yuv444p10le,geq=lum='if(lt(X,16),940,502)':cb=512:cr='if(lt(X,16),512,600)'",
                 {"-c:v", "ffv1", "-colorspace", "bt709", "-color_range", "tv"},
                 {65535, 65535, 65535, kOpaque},
                 {42903.6, 29754.5, 32767.5, kOpaque},
                 2},
        DeepCase{"Yuv420p12",
                 "yuv12.mkv",
                 "format=yuv420p12le,geq=lum='if(lt(X,16),3760,2049)':cb=2048:cr=2048",
                 {"-c:v", "ffv1", "-color_range", "tv"},
                 {65535, 65535, 65535, kOpaque},
                 {LimitedGrey(2049, 12), LimitedGrey(2049, 12), LimitedGrey(2049, 12), kOpaque},
                 2},
        DeepCase{"ProRes4444WithAlpha",
                 "prores.mov",
                 "format=yuva444p10le,geq=lum='if(lt(X,16),940,514)':cb=512:cr=512:a=1023",
                 {"-c:v", "prores_ks", "-profile:v", "4444", "-color_range", "tv"},
                 {65535, 65535, 65535, kOpaque},
                 {LimitedGrey(514, 10), LimitedGrey(514, 10), LimitedGrey(514, 10), kOpaque},
                 2},
        // 10-bit v is v x 65535 / 1023: 512 is 32800, 1 is 64
        DeepCase{"Gbrp10Dpx",
                 "rgb10.dpx",
                 "format=gbrp10le,geq=r='if(lt(X,16),1023,512)':g='if(lt(X,16),1023,1)':b=512",
                 {"-c:v", "dpx"},
                 {65535, 65535, 32800, kOpaque},
                 {32800, 64, 32800, kOpaque},
                 0},
        DeepCase{"Gbrap12Ffv1",
                 "rgb12.mkv",
                 "format=gbrap12le,geq=r='if(lt(X,16),4095,2048)':g=4095:b='if(lt(X,16),4095,3)':a=4095",
                 {"-c:v", "ffv1"},
                 {65535, 65535, 65535, kOpaque},
                 {32776, 65535, 48, kOpaque},
                 0},
        DeepCase{"Rgb48Png",
                 "rgb16.png",
                 "format=gbrp16le,geq=r='if(lt(X,16),65535,12345)':g='if(lt(X,16),65535,1)':b=40000",
                 {"-pix_fmt", "rgb48be"},
                 {65535, 65535, 40000, kOpaque},
                 {12345, 1, 40000, kOpaque},
                 0},
        DeepCase{"Gray16Tiff",
                 "grey16.tif",
                 "format=gray16le,geq=lum='if(lt(X,16),65535,40000)'",
                 {"-c:v", "tiff"},
                 {65535, 65535, 65535, kOpaque},
                 {40000, 40000, 40000, kOpaque},
                 0}),
    [](const testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

TEST(DeepPictureTest, EightBitSourcesAreEightBitsDeep) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "color=gray:s=32x16:d=0.04", "-frames:v", "1", "-c:v", "ffv1", "-pix_fmt", "yuv420p",
            (dir / "eight.mkv").string()});
    Ffmpeg({"-f", "lavfi", "-i", "color=gray:s=32x16:d=0.04", "-frames:v", "1", "-pix_fmt", "pal8",
            (dir / "palette.png").string()});
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(MediaFrameSource(dir / "eight.mkv", {24, 1}).Depth(), SampleDepth::Eight);
    EXPECT_EQ(MediaFrameSource(dir / "palette.png", {24, 1}).Depth(), SampleDepth::Eight);
}

// ---------------------------------------------------------------------------------------------
// Sound.

struct MixCase {
    const char* name;
    const char* source;  // an ffmpeg aevalsrc: a constant level per channel
    int channels;        // of the export
    std::vector<float> expected;
};

class SoundMappingTest : public testing::TestWithParam<MixCase> {};

TEST_P(SoundMappingTest, GivesEachExportChannelItsShare) {
    const MixCase& c = GetParam();
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", c.source, "-c:a", "pcm_f32le", (dir / "sound.wav").string()});
    ASSERT_FALSE(HasFailure());
    MediaAudioSource source(dir / "sound.wav", c.channels, 0);
    constexpr int kFrames = 24000;
    std::vector<std::vector<float>> buffers(static_cast<std::size_t>(c.channels), std::vector<float>(kFrames));
    std::vector<float*> channels;
    for (auto& buffer : buffers) {
        channels.push_back(buffer.data());
    }
    source.Read(0, kFrames, channels.data(), c.channels);
    for (int channel = 0; channel < c.channels; ++channel) {
        EXPECT_NEAR(buffers[static_cast<std::size_t>(channel)][kFrames / 2],
                    c.expected[static_cast<std::size_t>(channel)], 2e-3)
            << "channel " << channel;
    }
}

constexpr float kMinus3dB = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Layouts, SoundMappingTest,
    testing::Values(
        MixCase{"MonoToBothStereoChannels", "aevalsrc=0.25:c=mono:s=48000:d=1", 2, {0.25f, 0.25f}},
        MixCase{"MonoToTheCentre", "aevalsrc=0.25:c=mono:s=48000:d=1", 6, {0, 0, 0.25f, 0, 0, 0}},
        MixCase{"StereoToLeftAndRightWithoutSurround",
                "aevalsrc=0.3|-0.2:c=stereo:s=48000:d=1",
                6,
                {0.3f, -0.2f, 0, 0, 0, 0}},
        MixCase{"SurroundInItsOrder",
                "aevalsrc=0.1|0.2|0.3|0.4|0.5|0.6:c=5.1:s=48000:d=1",
                6,
                {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
        MixCase{"SurroundMixedDown",
                "aevalsrc=0.1|0.2|0.3|0.4|0.5|0.6:c=5.1:s=48000:d=1",
                2,
                {0.1f + kMinus3dB * (0.3f + 0.5f), 0.2f + kMinus3dB*(0.3f + 0.6f)}},
        MixCase{"ResampledFrom44100", "aevalsrc=0.25:c=mono:s=44100:d=1", 2, {0.25f, 0.25f}},
        // FFmpeg's 7.1 is FL FR FC LFE BL BR SL SR; 7.1 DS puts the side pair before the rear one.
        MixCase{"SevenOneInTheOrderOfDs",
                "aevalsrc=0.1|0.2|0.3|0.4|0.5|0.6|0.7|0.8:c=7.1:s=48000:d=1",
                8,
                {0.1f, 0.2f, 0.3f, 0.4f, 0.7f, 0.8f, 0.5f, 0.6f}},
        MixCase{"MonoToTheSevenOneCentre", "aevalsrc=0.25:c=mono:s=48000:d=1", 8, {0, 0, 0.25f, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

class SoundTimingTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = std::make_unique<TempDirectory>();
        // Each sample is its own time in seconds.
        Ffmpeg({"-f", "lavfi", "-i", "aevalsrc=t:c=mono:s=48000:d=2", "-c:a", "pcm_f32le",
                (*directory / "ramp.wav").string()});
    }
    static void TearDownTestSuite() { directory.reset(); }

    static std::vector<float> Left(MediaAudioSource& source, std::int64_t first, int frames) {
        std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
        float* channels[] = {left.data(), right.data()};
        source.Read(first, frames, channels, 2);
        return left;
    }

    static std::unique_ptr<TempDirectory> directory;
};

std::unique_ptr<TempDirectory> SoundTimingTest::directory;

TEST_F(SoundTimingTest, ReadsContinueInOrderAndSeekElsewhere) {
    ASSERT_FALSE(HasFailure());
    MediaAudioSource source(*directory / "ramp.wav", 2, 0);
    const auto first = Left(source, 24000, 1000);
    EXPECT_NEAR(first.front(), 0.5f, 1e-4);
    const auto next = Left(source, 25000, 1000);
    EXPECT_NEAR(next.front(), 25000.0f / 48000, 1e-4);
    const auto back = Left(source, 480, 10);  // behind: seeks
    EXPECT_NEAR(back.front(), 0.01f, 1e-4);
    const auto ahead = Left(source, 90000, 10);  // far ahead: seeks
    EXPECT_NEAR(ahead.front(), 90000.0f / 48000, 1e-4);
    EXPECT_EQ(source.SamplesRead(), 2020);
}

TEST_F(SoundTimingTest, PadsAShortEndWithinItsToleranceAndReportsALongerOne) {
    ASSERT_FALSE(HasFailure());
    MediaAudioSource source(*directory / "ramp.wav", 2, 2000);
    const auto last = Left(source, 96000 - 1000, 2000);  // 1000 samples beyond the end
    EXPECT_NEAR(last[999], 95999.0f / 48000, 1e-4);
    EXPECT_EQ(last[1000], 0.0f);
    EXPECT_EQ(last[1999], 0.0f);
    try {
        Left(source, 97000, 2000);
        FAIL() << "sound beyond the end was read";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("ramp.wav ends at 00:00:02.000: no sound up to 00:00:02.062"));
    }
}

// A read that starts far in (as a farm's part does) seeks, then resamples from a primed start on the grid of a
// read from the beginning: the samples agree to below -90 dBFS, at 44.1 kHz, through a lossy codec too.
TEST(SoundStartTest, AStartFarInMatchesAReadFromTheBeginning) {
    const TempDirectory dir;
    for (const char* codec : {"pcm_s16le", "aac"}) {
        SCOPED_TRACE(codec);
        const std::filesystem::path file = dir / (std::string(codec) + (std::string(codec) == "aac" ? ".m4a" : ".wav"));
        Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=5000:sample_rate=44100:duration=10", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=44100:duration=10", "-filter_complex", "amerge=inputs=2", "-c:a", codec,
                file.string()});
        constexpr std::int64_t kStart = 6 * 48000 + 1234;  // past the distance decoded forward rather than sought
        constexpr int kFrames = 4800;
        const auto read = [&](MediaAudioSource& source, std::int64_t first, int frames) {
            std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
            float* channels[] = {left.data(), right.data()};
            source.Read(first, frames, channels, 2);
            left.insert(left.end(), right.begin(), right.end());
            return left;
        };
        MediaAudioSource continuous(file, 2, 0);
        for (std::int64_t at = 0; at < kStart; at += 2000) {
            read(continuous, at, static_cast<int>(std::min<std::int64_t>(2000, kStart - at)));
        }
        const std::vector<float> expected = read(continuous, kStart, kFrames);
        MediaAudioSource started(file, 2, 0);
        const std::vector<float> actual = read(started, kStart, kFrames);
        float worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            worst = std::max(worst, std::abs(actual[i] - expected[i]));
        }
        EXPECT_LT(worst, 3.16e-5f) << "the largest difference, in full scale";
        EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.1f) << "the sound is there";
    }
}

// Sound played at another speed, as frames mapped one to one play it: package time t is input time t × speed.
// Left, each sample its own input time; right, a 5 kHz tone, which any slip of the resampler's grid would
// change. A read starting far in (a farm's part) gives what a read from the beginning gives.
struct SpeedCase {
    const char* name;
    int inputRate;
    media::PlaybackSpeed speed;
};

class SoundAtSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(SoundAtSpeedTest, PlaysTheInputAtItsSpeedAndStartsAnywhereAsFromTheBeginning) {
    const SpeedCase& c = GetParam();
    TempDirectory dir;
    const std::filesystem::path file = dir / "sound.wav";
    Ffmpeg({"-f", "lavfi", "-i",
            "aevalsrc='t|0.5*sin(2*PI*5000*t)':c=stereo:s=" + std::to_string(c.inputRate) + ":d=10", "-c:a",
            "pcm_f32le", file.string()});
    ASSERT_FALSE(HasFailure());
    const double speed = static_cast<double>(c.speed.num) / static_cast<double>(c.speed.den);
    const auto read = [](MediaAudioSource& source, std::int64_t first, int frames) {
        std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
        float* channels[] = {left.data(), right.data()};
        source.Read(first, frames, channels, 2);
        return std::make_pair(left, right);
    };
    // Past the distance decoded forward rather than sought, and a little over a second after a point of the
    // grid 44.1 kHz has at 1001/1000 (every 160000 samples, 3.3 s), which a seek only a second back would miss.
    constexpr std::int64_t kStart = 369000;
    constexpr int kFrames = 4800;
    MediaAudioSource continuous(file, 2, 0, c.speed);
    for (std::int64_t at = 0; at < kStart; at += 2000) {
        const auto [left, right] = read(continuous, at, static_cast<int>(std::min<std::int64_t>(2000, kStart - at)));
        if (at >= 2000) {
            ASSERT_NEAR(left.front(), at / 48000.0 * speed, 1e-4) << "package sample " << at;
        }
    }
    const auto [expectedLeft, expected] = read(continuous, kStart, kFrames);
    MediaAudioSource started(file, 2, 0, c.speed);
    const auto [actualLeft, actual] = read(started, kStart, kFrames);
    EXPECT_NEAR(actualLeft.front(), kStart / 48000.0 * speed, 1e-4);
    float worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::abs(actual[i] - expected[i]));
    }
    EXPECT_LT(worst, 3.16e-5f) << "the largest difference, in full scale";
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.4f) << "the tone is there";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SoundAtSpeedTest,
                         testing::Values(SpeedCase{"Ntsc24At24", 48000, {1001, 1000}},
                                         SpeedCase{"Ntsc24At24From44100", 44100, {1001, 1000}},
                                         SpeedCase{"PalAt24", 48000, {24, 25}},
                                         SpeedCase{"FilmAt25From44100", 44100, {25, 24}}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST(MediaSourceErrorsTest, SayWhatIsWrongWithTheFile) {
    EXPECT_THROW(MediaFrameSource(std::filesystem::path(VANTREL_TEST_DATA_DIR) / "cli" / "not_media.mp4", {24, 1}),
                 MediaError);
    try {
        MediaFrameSource source(std::filesystem::path(VANTREL_TEST_DATA_DIR) / "cli" / "undecodable_mjpeg.avi",
                                {24, 1});
        FAIL() << "undecodable pictures were accepted";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot decode the video of"));
    }
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "aevalsrc=0:s=48000:d=0.1", (dir / "sound.wav").string()});
    try {
        MediaFrameSource source(dir / "sound.wav", {24, 1});
        FAIL() << "a file without pictures was accepted";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("has no video stream"));
    }
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
