// SPDX-License-Identifier: MIT
// vantrel-dcp keeping the bit depth of its input: grey ramps of adjacent levels in 10-, 12- and 16-bit
// YUV and RGB, exported and decoded by OpenJPEG, keep as many X'Y'Z' levels as an exact conversion gives;
// an 8-bit input gives the codestreams it always gave.
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "host/media/PictureScaler.h"

namespace vantrel::hosting::cli::test {
namespace {

constexpr int kBars = 64;  // adjacent levels, left to right
constexpr int kFlatWidth = 1998;
constexpr int kFlatHeight = 1080;

// The one picture frame of a package as OpenJPEG decodes it: three planes of 12-bit X', Y', Z'.
class DecodedFrame {
public:
    DecodedFrame(const std::filesystem::path& package, const TempDirectory& dir) {
        const auto pictures = FilesLike(package, "", "_video.mxf");
        if (pictures.size() != 1) {
            ADD_FAILURE() << "no picture track file in " << package;
            return;
        }
        const std::filesystem::path codestream = dir / "frame.j2c";
        const std::filesystem::path raw = dir / "frame.rawl";
        Ffmpeg({"-i", pictures[0].string(), "-frames:v", "1", "-c:v", "copy", "-f", "image2", codestream.string()});
        const ProcessResult decoded =
            RunProgram({"opj_decompress", "-quiet", "-i", codestream.string(), "-o", raw.string()});
        EXPECT_EQ(decoded.status, 0) << decoded.out << decoded.err;
        const std::string bytes = ReadText(raw);
        _samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            _samples[i] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                     static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
        }
        EXPECT_EQ(_samples.size(), std::size_t{3} * kFlatWidth * kFlatHeight) << "a 12-bit Flat frame";
    }

    bool Complete() const { return _samples.size() == std::size_t{3} * kFlatWidth * kFlatHeight; }

    // The mean of component c over a rectangle: the coding's noise averages out, the level stays.
    double Mean(int c, int left, int top, int width, int height) const {
        double sum = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                sum += _samples[(static_cast<std::size_t>(c) * kFlatHeight + y) * kFlatWidth + x];
            }
        }
        return sum / (width * height);
    }

private:
    std::vector<std::uint16_t> _samples;
};

// 12-bit X', Y', Z' of grey at `level` (0 to 1) as an exact conversion gives them: gamma 2.2, the matrix's rows
// (their sums, for grey), v^(1/2.6) x 0.965 in 16 bits, of which the encoder keeps the top 12 (so 0.5 less on
// the mean).
std::array<double, 3> IdealXyz(double level) {
    const double light = std::pow(level, 2.2);
    const double rowSums[3] = {(13516 + 11717 + 5913) / 32768.0, 1.0, (634 + 3906 + 31140) / 32768.0};
    std::array<double, 3> xyz{};
    for (std::size_t c = 0; c < 3; ++c) {
        xyz[c] = std::pow(rowSums[c] * light, 1 / 2.6) * 0.965 * 65535 / 16 - 0.5;
    }
    return xyz;
}

struct RampCase {
    const char* name;
    const char* file;    // its extension names the format
    const char* format;  // FFmpeg's pixel format the ramp is drawn in
    const char* planes;  // the geq planes that hold the level: "lum" (YUV, grey) or "rgb"
    int bits;            // of each sample
    bool limited;        // YUV in limited range
    int first, step;     // the levels: first + step x bar
    int width, height;   // of the source
    std::vector<std::string> codec;
};

std::string RampFilter(const RampCase& c) {
    const std::string level =
        "'" + std::to_string(c.first) + "+" + std::to_string(c.step) + "*floor(X*" + std::to_string(kBars) + "/W)'";
    const std::string middle = std::to_string(1 << (c.bits - 1));
    const std::string planes = std::string(c.planes) == "rgb" ? "r=" + level + ":g=" + level + ":b=" + level
                               : c.limited                    ? "lum=" + level + ":cb=" + middle + ":cr=" + middle
                                                              : "lum=" + level;
    return "color=black:s=" + std::to_string(c.width) + "x" + std::to_string(c.height) + ":d=0.1,format=" + c.format +
           ",geq=" + planes;
}

// The level of bar k from 0 to 1.
double Level(const RampCase& c, int k) {
    const double code = c.first + c.step * k;
    if (c.limited) {
        const double scale = 1 << (c.bits - 8);
        return (code - 16 * scale) / (219 * scale);
    }
    return code / ((1 << c.bits) - 1);
}

class DeepRampTest : public testing::TestWithParam<RampCase> {};

TEST_P(DeepRampTest, AdjacentLevelsStayApartAsFarAsTwelveBitsHoldThem) {
    const RampCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> make{"-f", "lavfi", "-i", RampFilter(c), "-frames:v", "2"};
    make.insert(make.end(), c.codec.begin(), c.codec.end());
    make.push_back((dir / c.file).string());
    Ffmpeg(make);
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path package = dir / "ramp";
    const ProcessResult result = RunCli({"export", (dir / c.file).string(), "-o", package.string(), "--duration",
                                         "0.042", "--sound", "none", "--quality", "66"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const DecodedFrame frame(package, dir);
    ASSERT_TRUE(frame.Complete());

    // The middle third of each bar, over the middle half of the picture.
    const media::PictureRect rect = media::FitPicture(c.width, c.height, {1, 1}, kFlatWidth, kFlatHeight, {1, 1});
    const double barWidth = static_cast<double>(rect.width) / kBars;
    std::set<long> levels, idealLevels;
    for (int k = 0; k < kBars; ++k) {
        const int left = rect.x + static_cast<int>((k + 1.0 / 3) * barWidth);
        const std::array<double, 3> ideal = IdealXyz(Level(c, k));
        for (int component = 0; component < 3; ++component) {
            const double mean =
                frame.Mean(component, left, rect.y + rect.height / 4, static_cast<int>(barWidth / 3), rect.height / 2);
            // Within the conversion's precision; 8 bits on the way miss by up to 16 levels here.
            EXPECT_NEAR(mean, ideal[static_cast<std::size_t>(component)], 1.5)
                << "bar " << k << ", component " << component;
            if (component == 1) {
                levels.insert(std::lround(mean));
                idealLevels.insert(std::lround(ideal[1]));
            }
        }
    }
    // As many as 12 bits hold (one fewer where a mean falls on a rounding edge); 8 bits on the way kept 6 to 24.
    EXPECT_GE(levels.size() + 1, idealLevels.size()) << "distinct Y' levels of " << kBars << " source levels";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DeepRampTest,
    testing::Values(
        RampCase{"ProRes4444",
                 "ramp.mov",
                 "yuv444p10le",
                 "lum",
                 10,
                 true,
                 512,
                 1,
                 1024,
                 540,
                 {"-c:v", "prores_ks", "-profile:v", "4444"}},
        RampCase{"Yuv420p10", "ramp.mkv", "yuv420p10le", "lum", 10, true, 512, 1, 1024, 540, {"-c:v", "ffv1"}},
        RampCase{"Yuv444p12", "ramp.mkv", "yuv444p12le", "lum", 12, true, 2048, 1, 1024, 540, {"-c:v", "ffv1"}},
        // 16 bits have more levels than 12 hold: every 16th
        RampCase{"Yuv444p16", "ramp.mkv", "yuv444p16le", "lum", 16, true, 30000, 16, 1024, 540, {"-c:v", "ffv1"}},
        RampCase{"DnxHr444Rgb",
                 "ramp.mov",
                 "gbrp10le",
                 "rgb",
                 10,
                 false,
                 512,
                 1,
                 1024,
                 540,
                 {"-c:v", "dnxhd", "-profile:v", "dnxhr_444"}},
        RampCase{"Dpx10", "ramp-%02d.dpx", "gbrp10le", "rgb", 10, false, 512, 1, 1024, 540, {"-c:v", "dpx"}},
        RampCase{"Gbrp12", "ramp.mkv", "gbrp12le", "rgb", 12, false, 2048, 1, 1024, 540, {"-c:v", "ffv1"}},
        // at the container's size: nothing scaled
        RampCase{"Png16Sequence",
                 "ramp-%02d.png",
                 "gbrp16le",
                 "rgb",
                 16,
                 false,
                 32768,
                 16,
                 kFlatWidth,
                 kFlatHeight,
                 {"-pix_fmt", "rgb48be"}},
        RampCase{"Grey16Tiff", "ramp-%02d.tif", "gray16le", "lum", 16, false, 16384, 16, 1024, 540, {"-c:v", "tiff"}}),
    [](const testing::TestParamInfo<RampCase>& info) { return std::string(info.param.name); });

struct EightBitCase {
    const char* name;
    const char* source;  // an ffmpeg source filter: three frames at 24 fps
    const char* file;
    std::vector<std::string> codec;
    const char* digest;  // SHA-1 of the three codestreams, as exports made them before there were 16-bit pixels
};

class EightBitInputTest : public testing::TestWithParam<EightBitCase> {};

TEST_P(EightBitInputTest, GivesTheCodestreamsItAlwaysGave) {
    const EightBitCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> make{"-f", "lavfi", "-i", c.source};
    make.insert(make.end(), c.codec.begin(), c.codec.end());
    make.push_back((dir / c.file).string());
    Ffmpeg(make);
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path package = dir / "eight";
    const ProcessResult result =
        RunCli({"export", (dir / c.file).string(), "-o", package.string(), "--sound", "none", "--container", "scope"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto pictures = FilesLike(package, "", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    const std::filesystem::path codestreams = dir / "codestreams.j2c";
    Ffmpeg({"-i", pictures[0].string(), "-c:v", "copy", "-f", "rawvideo", codestreams.string()});
    const ProcessResult digest = RunProgram({"sha1sum", codestreams.string()});
    ASSERT_EQ(digest.status, 0) << digest.err;
    EXPECT_EQ(digest.out.substr(0, 40), c.digest);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EightBitInputTest,
                         testing::Values(EightBitCase{"Yuv420p",
                                                      "testsrc2=s=1280x720:r=24:d=0.125",
                                                      "eight.mkv",
                                                      {"-c:v", "ffv1", "-pix_fmt", "yuv420p"},
                                                      "79670f44f8e421bbc600edde591892fd71f414a8"},
                                         EightBitCase{"RgbaPngSequence",
                                                      "testsrc2=s=640x480:r=24:d=0.125",
                                                      "eight-%02d.png",
                                                      {"-pix_fmt", "rgba"},
                                                      "453bae2c7c88bcd00078410860bf4762df081e23"}),
                         [](const testing::TestParamInfo<EightBitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
