#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"
#include "ThreadedExecutor.h"
#include "j2k/CinemaEncoder.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {
namespace {

using test::Picture;

// The byte budget of 250 Mbit/s at a whole number of frames per second.
std::int64_t Budget(int fps) { return 31250000 / fps; }

std::vector<std::uint8_t> EncodeOnce(const Picture& picture, int quality, std::int64_t budget,
                                     CinemaEncoder::FrameStatistics* statistics = nullptr) {
    CinemaEncoder encoder({picture.width, picture.height, quality, budget});
    std::vector<std::uint8_t> out;
    encoder.Encode(picture.samples.data(), out);
    if (statistics != nullptr)
        *statistics = encoder.LastFrame();
    return out;
}

struct ConformanceCase {
    const char* name;
    int width;
    int height;
    std::function<Picture(int, int)> picture;
    int quality;
    int fps;
    // Least PSNR of the decoded picture against the samples coded.
    double minPsnr;
};

std::ostream& operator<<(std::ostream& out, const ConformanceCase& c) { return out << c.name; }

class ConformanceTest : public ::testing::TestWithParam<ConformanceCase> {};

// Every codestream: the profile's marker values, read back by our reader; decodable by OpenJPEG and by FFmpeg,
// which agree; within the budget; accepted by the independent checker.
TEST_P(ConformanceTest, DecodesAndConforms) {
    const ConformanceCase& c = GetParam();
    const Picture picture = c.picture(c.width, c.height);
    CinemaEncoder::FrameStatistics statistics;
    const std::vector<std::uint8_t> codestream = EncodeOnce(picture, c.quality, Budget(c.fps), &statistics);
    const bool fourK = profile::IsFourK(c.width, c.height);

    const test::Markers m = test::ReadMarkers(codestream);
    EXPECT_EQ(m.rsiz, fourK ? 4 : 3);
    EXPECT_EQ(m.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(m.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(m.componentSizes, (std::vector<std::uint8_t>{11, 11, 11}));
    EXPECT_EQ(m.scod, 1);
    EXPECT_EQ(m.progression, 4);
    EXPECT_EQ(m.layers, 1);
    EXPECT_EQ(m.mct, 1);
    EXPECT_EQ(m.levels, 5);
    EXPECT_EQ(m.blockWidth, 3);
    EXPECT_EQ(m.blockHeight, 3);
    EXPECT_EQ(m.blockStyle, 0);
    EXPECT_EQ(m.transform, 0);
    EXPECT_EQ(m.precincts, (std::vector<std::uint8_t>{0x77, 0x88, 0x88, 0x88, 0x88, 0x88}));
    EXPECT_EQ(m.sqcd, 0x22);
    std::vector<std::uint16_t> steps;
    for (double s : profile::LadderSteps(c.quality, fourK)) {
        const StepCode code = QuantisationSteps::Represent(s);
        steps.push_back(static_cast<std::uint16_t>(code.exponent << 11 | code.mantissa));
    }
    EXPECT_EQ(m.steps, steps);
    EXPECT_EQ(m.mainHeaderMarkers, (std::vector<std::uint16_t>{0xFF4F, 0xFF51, 0xFF52, 0xFF5C, 0xFF55}));
    EXPECT_EQ(m.stlm, 0x60);
    ASSERT_EQ(m.tileParts.size(), 3u);
    ASSERT_EQ(m.tlm.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.tileParts[k].tile, 0);
        EXPECT_EQ(m.tileParts[k].index, k);
        EXPECT_EQ(m.tileParts[k].count, 3);
        EXPECT_EQ(m.tlm[k], std::make_pair(0u, m.tileParts[k].length));
        EXPECT_LE(m.tileParts[k].length, 1041666u);
        EXPECT_EQ(static_cast<std::int64_t>(m.tileParts[k].length), statistics.componentBytes[k]);
    }
    EXPECT_TRUE(m.endsWithEoc);
    EXPECT_LE(static_cast<std::int64_t>(codestream.size()), Budget(c.fps));
    EXPECT_EQ(static_cast<std::int64_t>(codestream.size()), statistics.bytes);
    if (!statistics.limited) {
        EXPECT_EQ(statistics.keptPasses, statistics.codedPasses) << "a pass was left out under an unbinding budget";
    }

    const test::TemporaryDirectory dir;
    const std::string file = dir.File("frame.j2c");
    test::WriteFile(file, codestream);
    const std::vector<std::uint16_t> openJpeg = test::DecodeWithOpenJpeg(file, dir.File("frame.ppm"));
    ASSERT_FALSE(openJpeg.empty()) << "opj_decompress refused the codestream";
    const double psnr = test::Psnr(picture, openJpeg);
    EXPECT_GE(psnr, c.minPsnr);
    const std::vector<std::uint16_t> ffmpeg = test::DecodeWithFfmpeg(file, dir.File("frame.raw"));
    ASSERT_FALSE(ffmpeg.empty()) << "FFmpeg refused the codestream";
    const double agreement = test::Psnr(openJpeg, ffmpeg);
    EXPECT_GE(agreement, 60.0);
    std::cout << c.name << ": " << codestream.size() << " bytes of " << Budget(c.fps) << ", PSNR " << psnr
              << " dB, decoders agree to " << agreement << " dB, passes kept " << statistics.keptPasses << " of "
              << statistics.codedPasses << "\n";

    const std::string tools = test::SharedTools();
    if (tools.empty()) {
        GTEST_SKIP() << "j2c_check.py not run: " << VANTREL_SHARED_DIR << "/tools is absent";
    }
    int status = 0;
    const std::string report = test::RunCommand(
        "python3 '" + tools + "/j2c_check.py' " + std::to_string(c.fps) + " '" + file + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << report;
}

Picture NoiseOf(double sigma, int w, int h) { return test::Noise(w, h, sigma); }

INSTANTIATE_TEST_SUITE_P(
    Pictures, ConformanceTest,
    ::testing::Values(
        ConformanceCase{"LightNoise2K", 2048, 1080, [](int w, int h) { return NoiseOf(4, w, h); }, 54, 24, 59.5},
        ConformanceCase{"GrainNoise2K", 2048, 1080, [](int w, int h) { return NoiseOf(40, w, h); }, 54, 24, 40.5},
        ConformanceCase{"HeavyNoise2K48fps", 2048, 1080, [](int w, int h) { return NoiseOf(400, w, h); }, 54, 48, 21.0},
        ConformanceCase{"HeavyNoise2K25fps", 1998, 1080, [](int w, int h) { return NoiseOf(400, w, h); }, 66, 25, 24.0},
        ConformanceCase{"Checkerboard1", 2048, 858, [](int w, int h) { return test::Checkerboard(w, h, 1); }, 54, 24,
                        46.5},
        ConformanceCase{"Checkerboard2", 97, 61, [](int w, int h) { return test::Checkerboard(w, h, 2); }, 54, 24,
                        43.5},
        ConformanceCase{"Gradient", 1998, 1080, test::Gradient, 54, 24, 69.5},
        ConformanceCase{"FlatBlack", 2048, 1080, [](int w, int h) { return test::Flat(w, h, 0); }, 54, 24, 90.0},
        ConformanceCase{"FlatWhite", 2048, 1080, [](int w, int h) { return test::Flat(w, h, 4095); }, 54, 24, 90.0},
        ConformanceCase{"Saturated", 2048, 1080, test::SaturatedBars, 54, 24, 65.0},
        ConformanceCase{"OneComponentDetail", 2048, 1080, test::DetailInOneComponent, 54, 24, 27.5},
        ConformanceCase{"Natural66", 2048, 1080, test::Natural, 66, 24, 51.5},
        ConformanceCase{"Smallest", 32, 32, test::Natural, 54, 24, 43.5},
        ConformanceCase{"OddSmall", 33, 35, test::Natural, 45, 24, 37.5},
        ConformanceCase{"OddMedium", 257, 259, [](int w, int h) { return NoiseOf(40, w, h); }, 57, 24, 42.0},
        ConformanceCase{"Natural4K", 4096, 2160, test::Natural, 54, 24, 50.0},
        ConformanceCase{"Grain4KScope", 3996, 2160, [](int w, int h) { return NoiseOf(60, w, h); }, 54, 48, 36.0}),
    [](const ::testing::TestParamInfo<ConformanceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::j2k
