// SPDX-License-Identifier: MIT
// vantrel-dcp exporting real media, its packages checked with readers nobody here wrote: ffprobe,
// ffmpeg's JPEG 2000 decoder and the shared package checker.
#include <signal.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "host/media/PictureScaler.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The source: dark grey, and one patch of a known colour.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::array<int, 3> kBackground{32, 32, 32};
constexpr std::array<int, 3> kPatch{200, 60, 40};
constexpr int kPatchLeft = 800, kPatchTop = 400, kPatchWidth = 320, kPatchHeight = 280;

// X'Y'Z' in 12 bits of an 8-bit sRGB colour, as the plug-in's colour tables make it: gamma 2.2 to
// linear light, the RGB-to-XYZ matrix, then v^(1/2.6) scaled by 0.965 (white gives Y' 63241/65535).
std::array<double, 3> XyzOf(const std::array<int, 3>& rgb) {
    const double r = std::pow(rgb[0] / 255.0, 2.2), g = std::pow(rgb[1] / 255.0, 2.2),
                 b = std::pow(rgb[2] / 255.0, 2.2);
    const double xyz[3] = {0.4124 * r + 0.3576 * g + 0.1805 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                           0.0193 * r + 0.1192 * g + 0.9505 * b};
    std::array<double, 3> encoded{};
    for (int c = 0; c < 3; ++c) {
        encoded[static_cast<std::size_t>(c)] = std::pow(xyz[c], 1.0 / 2.6) * 0.965 * 4095.0;
    }
    return encoded;
}

// One decoded picture frame of a track file, as 12-bit X', Y', Z'.
class XyzFrame {
public:
    XyzFrame(const std::filesystem::path& trackFile, int frame, int width, int height, const TempDirectory& dir)
        : _width(width) {
        const std::filesystem::path raw = dir / "frame.xyz";
        Ffmpeg({"-i", trackFile.string(), "-vf", "select=eq(n\\," + std::to_string(frame) + ")", "-frames:v", "1", "-f",
                "rawvideo", "-pix_fmt", "xyz12le", raw.string()});
        const std::string bytes = ReadText(raw);
        _samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            _samples[i] = static_cast<std::uint16_t>(
                (static_cast<std::uint8_t>(bytes[2 * i]) | static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8) >> 4);
        }
        _complete = _samples.size() == static_cast<std::size_t>(width) * height * 3;
    }
    bool Complete() const { return _complete; }
    std::array<int, 3> At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * _width + x) * 3;
        return {_samples[at], _samples[at + 1], _samples[at + 2]};
    }

private:
    int _width;
    std::vector<std::uint16_t> _samples;
    bool _complete = false;
};

void ExpectXyzNear(const std::array<int, 3>& actual, const std::array<double, 3>& expected, double tolerance,
                   const char* where) {
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance) << where << ", component " << c;
    }
}

// The durations a composition playlist states: every <IntrinsicDuration> and <Duration>.
std::vector<long> PlaylistDurations(const std::filesystem::path& playlist) {
    const std::string text = ReadText(playlist);
    static const std::regex duration("<(?:Intrinsic)?Duration>([0-9]+)</");
    std::vector<long> durations;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), duration); it != std::sregex_iterator(); ++it) {
        durations.push_back(std::stol((*it)[1]));
    }
    return durations;
}

class CliExportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        {
            std::ofstream out(*media / "patch.ppm", std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            std::vector<char> row(static_cast<std::size_t>(kWidth) * 3);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inPatch = x >= kPatchLeft && x < kPatchLeft + kPatchWidth && y >= kPatchTop &&
                                         y < kPatchTop + kPatchHeight;
                    for (int c = 0; c < 3; ++c) {
                        row[static_cast<std::size_t>(x * 3 + c)] =
                            static_cast<char>((inPatch ? kPatch : kBackground)[static_cast<std::size_t>(c)]);
                    }
                }
                out.write(row.data(), static_cast<std::streamsize>(row.size()));
            }
        }
        // 2 s of HD at 25 fps, lossless H.264 in BT.709, with a tone on each side.
        Ffmpeg({"-loop",
                "1",
                "-framerate",
                "25",
                "-t",
                "2",
                "-i",
                (*media / "patch.ppm").string(),
                "-f",
                "lavfi",
                "-i",
                "aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=48000:d=2",
                "-vf",
                "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
                "-colorspace",
                "bt709",
                "-color_primaries",
                "bt709",
                "-color_trc",
                "bt709",
                "-color_range",
                "tv",
                "-c:v",
                "libx264",
                "-qp",
                "0",
                "-c:a",
                "aac",
                "-shortest",
                (*media / "patch.mp4").string()});
        // 10 s, small, for a long export to interrupt.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x180:r=25:d=10", "-f", "lavfi", "-i", "sine=f=440:d=10", "-c:v",
                "mpeg4", "-c:a", "aac", "-shortest", (*media / "long.mp4").string()});
    }
    static void TearDownTestSuite() { media.reset(); }

    static std::unique_ptr<TempDirectory> media;
};

std::unique_ptr<TempDirectory> CliExportTest::media;

TEST_F(CliExportTest, ScopeExportHoldsTheFittedPictureAndTheSound) {
    ASSERT_FALSE(HasFailure());
    TempDirectory dir;
    const std::filesystem::path package = dir / "Patch Test";
    const ProcessResult result =
        RunCli({"export", (*media / "patch.mp4").string(), "-o", package.string(), "--container", "scope"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("Package: " + package.string()));
    EXPECT_THAT(result.out, HasSubstr("48 frames at 24 fps, 00:00:02.000; pictures 2048x858, sound stereo"));

    const auto pictures = FilesLike(package, "Patch_Test_", "_video.mxf");
    const auto sounds = FilesLike(package, "Patch_Test_", "_audio.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(FfprobeFrames(pictures[0]), 48);
    EXPECT_EQ(FfprobeFrames(sounds[0]), 48);

    // 1920 × 1080 fits 2048 × 858 as 1526 × 858 from x = 261: the patch's centre (960, 540) lands at
    // (1024, 429), and bars fill the sides.
    const XyzFrame frame(pictures[0], 24, 2048, 858, dir);
    ASSERT_TRUE(frame.Complete());
    ExpectXyzNear(frame.At(1024, 429), XyzOf(kPatch), 24, "patch centre");
    ExpectXyzNear(frame.At(1024 - 90, 429 - 80), XyzOf(kPatch), 24, "patch, upper left");
    ExpectXyzNear(frame.At(600, 200), XyzOf(kBackground), 24, "background");
    ExpectXyzNear(frame.At(266, 429), XyzOf(kBackground), 24, "background at the picture's left edge");
    ExpectXyzNear(frame.At(100, 429), {0, 0, 0}, 8, "left bar");
    ExpectXyzNear(frame.At(255, 100), {0, 0, 0}, 8, "left bar by the picture");
    ExpectXyzNear(frame.At(1950, 700), {0, 0, 0}, 8, "right bar");

    ExpectPackageChecks(package);
}

TEST_F(CliExportTest, SoundAloneMakesAPackageWithoutPictures) {
    ASSERT_FALSE(HasFailure());
    TempDirectory dir;
    const ProcessResult result = RunCli({"export", (*media / "patch.mp4").string(), "-o", (dir / "sound").string(),
                                         "--no-video", "--sound", "5.1", "--frame-rate", "25"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // The summary before shows no picture settings.
    EXPECT_THAT(result.out, HasSubstr("\n  no pictures\n"));
    EXPECT_THAT(result.out, HasSubstr("48000 Hz, 5.1"));
    EXPECT_THAT(result.out, Not(HasSubstr("1998x1080")));
    EXPECT_THAT(result.out, Not(HasSubstr("Mbps")));
    EXPECT_THAT(result.out, HasSubstr("50 frames at 25 fps, 00:00:02.000; no pictures, sound 5.1"));
    EXPECT_TRUE(FilesLike(dir / "sound", "", "_video.mxf").empty());
    const auto sounds = FilesLike(dir / "sound", "sound_", "_audio.mxf");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(FfprobeFrames(sounds[0]), 50);
    const ProcessResult probe = RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=channels,sample_rate",
                                            "-of", "csv=p=0", sounds[0].string()});
    EXPECT_THAT(probe.out, HasSubstr("48000,6"));
    ExpectPackageChecks(dir / "sound");
}

TEST_F(CliExportTest, InterruptLeavesAConsistentPackageAndStatus130) {
    ASSERT_FALSE(HasFailure());
    TempDirectory dir;
    const std::filesystem::path package = dir / "stopped";
    ChildProcess child({CliProgram().string(), "export", (*media / "long.mp4").string(), "-o", package.string()});
    // The first line is printed once Ctrl-C is caught; the export proper follows it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (child.OutputSoFar().find("Exporting") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(kill(child.Pid(), SIGINT), 0);
    const ProcessResult result = child.Wait();

    EXPECT_EQ(result.status, 130) << result.out << result.err;
    EXPECT_THAT(result.err, HasSubstr("vantrel-dcp: cancelled: " + package.string() + " holds the "));
    EXPECT_THAT(result.out, Not(HasSubstr("Package:")));
    const auto pictures = FilesLike(package, "stopped_", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    const long frames = FfprobeFrames(pictures[0]);
    EXPECT_GE(frames, 1);
    EXPECT_LT(frames, 240);
    EXPECT_THAT(result.err, HasSubstr("holds the " + std::to_string(frames) + " frames written of 240"));
    const auto playlists = FilesLike(package, "CPL_", ".xml");
    ASSERT_EQ(playlists.size(), 1u);
    const std::vector<long> durations = PlaylistDurations(playlists[0]);
    EXPECT_THAT(durations, Not(testing::IsEmpty()));
    EXPECT_THAT(durations, testing::Each(frames));
    EXPECT_FALSE(std::filesystem::exists(package / ".vantrel-dcp.lock"));
    ExpectPackageChecks(package);
}

TEST_F(CliExportTest, PicturesThatStopDecodingFailTheExport) {
    // The file states 1 s; from its eleventh frame on nothing decodes, which only the export finds.
    const std::filesystem::path input =
        std::filesystem::path(VANTREL_TEST_DATA_DIR) / "cli" / "mjpeg_undecodable_from_frame_10.avi";
    TempDirectory dir;
    const ProcessResult result = RunCli({"export", input.string(), "-o", (dir / "cut").string(), "--sound", "none"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "vantrel-dcp: error: " + input.string() + " ends at 00:00:00.400: no picture at 00:00:00.416");
    EXPECT_THAT(result.out, Not(HasSubstr("Package:")));
}

TEST(CliExportFailureTest, APlugInFailureIsToldInThePlugInsOwnLineAlone) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x36", "-frames:v", "1", (dir / "still.png").string()});
    ASSERT_FALSE(HasFailure());
    // A quality index the plug-in refuses, as under any host that sets its environment.
    const ProcessResult result =
        RunCli({"export", (dir / "still.png").string(), "-o", (dir / "out").string(), "--duration", "0.042"},
               {"VANTREL_DCP_QUALITY=50"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_THAT(lines[0], testing::StartsWith("Vantrel DCP: export failed: VANTREL_DCP_QUALITY: \"50\""));
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// ---------------------------------------------------------------------------------------------
// Every frame of the input, in containers that state no length.

// Frame n of these inputs is grey, 8 + 8 n.
constexpr const char* kGreyRamp = "format=gray,geq=lum='8+8*N'";

std::array<int, 3> GreyOfFrame(int frame) { return {8 + 8 * frame, 8 + 8 * frame, 8 + 8 * frame}; }

struct WholeInputCase {
    const char* name;
    const char* file;
    std::vector<std::string> codec;
};

class WholeInputTest : public testing::TestWithParam<WholeInputCase> {};

TEST_P(WholeInputTest, ExportsTheLastFrameToo) {
    const WholeInputCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> arguments{"-f", "lavfi", "-i", std::string("color=s=32x16:r=24:d=1,") + kGreyRamp};
    arguments.insert(arguments.end(), c.codec.begin(), c.codec.end());
    arguments.push_back((dir / c.file).string());
    Ffmpeg(arguments);
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path package = dir / "whole";
    // The whole second, asked for or not.
    const ProcessResult result = RunCli({"export", (dir / c.file).string(), "-o", package.string(), "--duration", "1"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("to 00:00:01.000 (24 frames)"));
    EXPECT_THAT(result.out, HasSubstr("24 frames at 24 fps, 00:00:01.000; pictures 1998x1080, no sound"));
    // A soundless export says so, and nothing of the sound settings.
    EXPECT_THAT(result.out, HasSubstr("\n  no sound\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("48000 Hz")));

    const auto pictures = FilesLike(package, "whole_", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(FfprobeFrames(pictures[0]), 24);
    const auto playlists = FilesLike(package, "CPL_", ".xml");
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_THAT(PlaylistDurations(playlists[0]), testing::Each(24));
    // The last frame is the input's last, not a repeat of the one before.
    const XyzFrame last(pictures[0], 23, 1998, 1080, dir);
    ASSERT_TRUE(last.Complete());
    ExpectXyzNear(last.At(999, 540), XyzOf(GreyOfFrame(23)), 6, "the last frame");
}

INSTANTIATE_TEST_SUITE_P(
    Containers, WholeInputTest,
    testing::Values(WholeInputCase{"MatroskaFfv1", "ramp.mkv", {"-c:v", "ffv1"}},
                    WholeInputCase{"WebmVp8", "ramp.webm", {"-c:v", "libvpx", "-crf", "4"}},
                    WholeInputCase{"Mp4H264", "ramp.mp4", {"-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p"}}),
    [](const testing::TestParamInfo<WholeInputCase>& info) { return std::string(info.param.name); });

TEST(ImageSequenceExportTest, GivesOneFramePerImage) {
    TempDirectory dir;
    std::filesystem::create_directory(dir / "frames");
    Ffmpeg({"-f", "lavfi", "-i", std::string("color=s=32x16:r=24,") + kGreyRamp, "-frames:v", "30", "-pix_fmt", "rgb24",
            (dir / "frames" / "%06d.png").string()});
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path package = dir / "sequence";
    const ProcessResult result = RunCli({"export", (dir / "frames" / "%06d.png").string(), "-o", package.string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("30 frames at 24 fps, 00:00:01.250"));
    const auto pictures = FilesLike(package, "sequence_", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(FfprobeFrames(pictures[0]), 30);
    const XyzFrame last(pictures[0], 29, 1998, 1080, dir);
    ASSERT_TRUE(last.Complete());
    ExpectXyzNear(last.At(999, 540), XyzOf(GreyOfFrame(29)), 6, "the last image");
}

// ---------------------------------------------------------------------------------------------
// Scaling changes the size, never the colour.

struct Patch {
    double left, top, right, bottom;  // fractions of the picture
    std::array<int, 3> rgb;
};

constexpr std::array<int, 3> kScaledBackground{32, 32, 32};
const Patch kPatches[] = {{0.10, 0.25, 0.30, 0.75, {193, 64, 32}},
                          {0.40, 0.25, 0.60, 0.75, {32, 159, 64}},
                          {0.70, 0.25, 0.90, 0.75, {40, 60, 200}}};

void WritePatches(const std::filesystem::path& file, int width, int height) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<int, 3> colour = kScaledBackground;
            for (const Patch& patch : kPatches) {
                if (x >= patch.left * width && x < patch.right * width && y >= patch.top * height &&
                    y < patch.bottom * height) {
                    colour = patch.rgb;
                }
            }
            for (std::size_t c = 0; c < 3; ++c) {
                row[static_cast<std::size_t>(x) * 3 + c] = static_cast<char>(colour[c]);
            }
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

struct ScaleCase {
    const char* name;
    const char* container;
    int frameWidth, frameHeight;
    int sourceWidth, sourceHeight;
    bool yuv;  // the patches as BT.709 4:2:0 video, not RGB
};

class ScaledColourTest : public testing::TestWithParam<ScaleCase> {
protected:
    // The one frame of an export of the patches at `width` × `height`, at the finest quantisation: the test
    // measures colour, not compression.
    static XyzFrame Export(const TempDirectory& dir, const std::string& name, int width, int height, bool yuv,
                           const char* container, int frameWidth, int frameHeight) {
        std::filesystem::path input = dir / (name + ".ppm");
        WritePatches(input, width, height);
        if (yuv) {
            Ffmpeg({"-framerate", "24", "-i", input.string(), "-vf",
                    "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-colorspace", "bt709", "-color_range",
                    "tv", "-c:v", "libx264", "-qp", "0", (dir / (name + ".mp4")).string()});
            input = dir / (name + ".mp4");
        }
        const std::filesystem::path package = dir / name;
        const ProcessResult result = RunCli({"export", input.string(), "-o", package.string(), "--container", container,
                                             "--duration", "0.042", "--quality", "66"});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const auto pictures = FilesLike(package, name + "_", "_video.mxf");
        EXPECT_EQ(pictures.size(), 1u);
        return XyzFrame(pictures.empty() ? package : pictures[0], 0, frameWidth, frameHeight, dir);
    }
};

TEST_P(ScaledColourTest, EachPatchKeepsItsColourToOneCodeValue) {
    const ScaleCase& c = GetParam();
    TempDirectory dir;
    // 2048 × 1080 in Full: the picture as it is.
    const XyzFrame unscaled = Export(dir, "unscaled", 2048, 1080, c.yuv, "full", 2048, 1080);
    const XyzFrame scaled =
        Export(dir, "scaled", c.sourceWidth, c.sourceHeight, c.yuv, c.container, c.frameWidth, c.frameHeight);
    ASSERT_TRUE(unscaled.Complete());
    ASSERT_TRUE(scaled.Complete());
    const media::PictureRect rect =
        media::FitPicture(c.sourceWidth, c.sourceHeight, {1, 1}, c.frameWidth, c.frameHeight, {1, 1});
    ASSERT_TRUE(rect.width != c.sourceWidth || rect.height != c.sourceHeight) << "the case scales nothing";
    for (const Patch& patch : kPatches) {
        const double x = (patch.left + patch.right) / 2;
        const double y = (patch.top + patch.bottom) / 2;
        const std::array<int, 3> reference = unscaled.At(static_cast<int>(x * 2048), static_cast<int>(y * 1080));
        const std::string where = "patch (" + std::to_string(patch.rgb[0]) + ", " + std::to_string(patch.rgb[1]) +
                                  ", " + std::to_string(patch.rgb[2]) + ")";
        // RGB arrives exactly; 8-bit 4:2:0 YUV moves a saturated colour a little (a wrong matrix
        // would move it by hundreds).
        ExpectXyzNear(reference, XyzOf(patch.rgb), c.yuv ? 32 : 1, (where + " unscaled").c_str());
        const std::array<int, 3> actual =
            scaled.At(rect.x + static_cast<int>(x * rect.width), rect.y + static_cast<int>(y * rect.height));
        ExpectXyzNear(actual, {double(reference[0]), double(reference[1]), double(reference[2])}, 1,
                      (where + " scaled").c_str());
    }
    const std::array<int, 3> background = scaled.At(rect.x + rect.width / 2, rect.y + rect.height / 8);
    const std::array<int, 3> reference = unscaled.At(1024, 1080 / 8);
    ExpectXyzNear(background, {double(reference[0]), double(reference[1]), double(reference[2])}, 1, "background");
}

INSTANTIATE_TEST_SUITE_P(Containers, ScaledColourTest,
                         testing::Values(ScaleCase{"FullUp", "full", 2048, 1080, 1024, 540, false},
                                         ScaleCase{"FullDown", "full", 2048, 1080, 2560, 1350, false},
                                         ScaleCase{"ScopeUp", "scope", 2048, 858, 1024, 540, false},
                                         ScaleCase{"ScopeDown", "scope", 2048, 858, 2048, 1080, false},
                                         ScaleCase{"FlatUp", "flat", 1998, 1080, 1024, 540, false},
                                         ScaleCase{"FlatDown", "flat", 1998, 1080, 2560, 1350, false},
                                         ScaleCase{"YuvScopeUp", "scope", 2048, 858, 1024, 540, true},
                                         ScaleCase{"YuvFlatDown", "flat", 1998, 1080, 2560, 1350, true}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
