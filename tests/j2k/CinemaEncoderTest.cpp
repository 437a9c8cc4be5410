/*
 * Encodes synthetic pictures with CinemaEncoder and judges each codestream by its marker values,
 * by the encoder's own statistics, by two outside decoders and by a Python checker. A case's
 * generator makes the picture, EncodeOnce turns it into a codestream, and the marker checks come
 * first because they need no outside program. The codestream then goes to a temporary file, which
 * the decoders and the checker read in turn. Whether the 2K or the 4K expectations apply follows
 * from the picture's size alone. The checker comes last, since its absence skips the rest of the
 * test.
 */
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

// The byte budgets of 250 Mbit/s and, per component, 200 Mbit/s at a whole number of frames per second.
std::int64_t Budget(int fps) { return 31250000 / fps; }
// Up to 24 frames per second the cap of 1041666 bytes holds; above that the share falls with the
// rate. 48 fps gives 1041666 * 24 / 48 = 520833 and 25 fps gives 999999, rounded down.
std::int64_t ComponentBudget(int fps) { return std::min<std::int64_t>(1041666, 1041666 * 24 / fps); }

// Uses a new encoder for each picture, so no state carries over from one case to the next. The
// statistics are optional and are taken while the encoder still exists.
std::vector<std::uint8_t> EncodeOnce(const Picture& picture, int quality, std::int64_t budget,
                                     CinemaEncoder::FrameStatistics* statistics = nullptr) {
    CinemaEncoder::Settings settings{picture.width, picture.height, quality, budget};
    // The frame rate is recovered from the budget. Budget() rounds down, so the quotient is at
    // least the rate and truncation gives it back: 48 fps has 651041 bytes, and 31250000 / 651041
    // is 48. A budget of zero would divide by zero.
    settings.componentBudget = ComponentBudget(static_cast<int>(31250000 / budget));
    CinemaEncoder encoder(settings);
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
    // Called with the case's own width and height, so the size coded and the size generated cannot
    // differ.
    std::function<Picture(int, int)> picture;
    int quality;
    int fps;
    // Least PSNR of the decoded picture against the samples coded.
    double minPsnr;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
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
    EXPECT_EQ(m.levels, profile::Levels(fourK));
    EXPECT_EQ(m.blockWidth, 3);
    EXPECT_EQ(m.blockHeight, 3);
    EXPECT_EQ(m.blockStyle, 0);
    EXPECT_EQ(m.transform, 0);
    // One byte per resolution, lowest first, each holding two exponents of two: 0x88 is 256 x 256.
    // Only the lowest resolution has 128 x 128, hence the change to the front.
    std::vector<std::uint8_t> precincts(static_cast<std::size_t>(profile::Resolutions(fourK)), 0x88);
    precincts.front() = 0x77;
    EXPECT_EQ(m.precincts, precincts);
    EXPECT_EQ(m.sqcd, fourK ? 0x42 : 0x22);  // 4K: two guard bits
    std::vector<std::uint16_t> steps;
    // The expected steps come from the project's own ladder and rounding, so this checks that the
    // marker carries them, not that the ladder itself is right.
    for (double s : profile::LadderSteps(c.quality, fourK)) {
        const StepCode code = QuantisationSteps::Represent(s);
        // The exponent takes the top five bits and the mantissa the low eleven: exponent 13 with
        // mantissa 5 gives 13 * 2048 + 5 = 26629.
        steps.push_back(static_cast<std::uint16_t>(code.exponent << 11 | code.mantissa));
    }
    EXPECT_EQ(m.steps, steps);
    // 4K: a progression order change puts the 2K picture of every component (resolutions 0 to 5) before the
    // highest resolution, in two tile-parts per component.
    if (fourK) {
        EXPECT_EQ(m.mainHeaderMarkers, (std::vector<std::uint16_t>{0xFF4F, 0xFF51, 0xFF52, 0xFF5C, 0xFF5F, 0xFF55}));
        // Two progression changes of seven bytes each. The resolution end is exclusive, so the
        // first runs from 0 up to but not including 6, and the second covers resolution 6 alone.
        EXPECT_EQ(m.poc, (std::vector<std::uint8_t>{0, 0, 0, 1, 6, 3, 4, 6, 0, 0, 1, 7, 3, 4}));
    } else {
        EXPECT_EQ(m.mainHeaderMarkers, (std::vector<std::uint16_t>{0xFF4F, 0xFF51, 0xFF52, 0xFF5C, 0xFF55}));
    }
    EXPECT_EQ(m.stlm, 0x60);
    const std::size_t tileParts = fourK ? 6 : 3;
    // These must stop the test on a mismatch, because the loop below indexes both vectors up to
    // tileParts.
    ASSERT_EQ(m.tileParts.size(), tileParts);
    ASSERT_EQ(m.tlm.size(), tileParts);
    std::array<std::int64_t, 3> components{};
    for (std::size_t k = 0; k < tileParts; ++k) {
        EXPECT_EQ(m.tileParts[k].tile, 0);
        EXPECT_EQ(m.tileParts[k].index, k);
        EXPECT_EQ(m.tileParts[k].count, tileParts);
        EXPECT_EQ(m.tlm[k], std::make_pair(0u, m.tileParts[k].length));
        // Tile-parts go round the three components, so at 4K parts 0 and 3 both count towards
        // component 0. At 2K each component has one part.
        components[k % 3] += m.tileParts[k].length;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(components[k], ComponentBudget(c.fps)) << k;
        EXPECT_EQ(components[k], statistics.componentBytes[k]) << k;
        if (fourK) {
            // The first three tile-parts at 4K hold the lower resolutions, one part per component,
            // so their lengths are compared singly with the statistics.
            EXPECT_EQ(static_cast<std::int64_t>(m.tileParts[k].length), statistics.lowerResolutionBytes[k]) << k;
        }
    }
    EXPECT_TRUE(m.endsWithEoc);
    EXPECT_LE(static_cast<std::int64_t>(codestream.size()), Budget(c.fps));
    EXPECT_EQ(static_cast<std::int64_t>(codestream.size()), statistics.bytes);
    // Passes may be dropped only when the budget forced it. If the encoder reports no limit, a
    // missing pass is an error even though the picture would still decode.
    if (!statistics.limited) {
        EXPECT_EQ(statistics.keptPasses, statistics.codedPasses) << "a pass was left out under an unbinding budget";
    }

    const test::TemporaryDirectory dir;
    const std::string file = dir.File("frame.j2c");
    test::WriteFile(file, codestream);
    const std::vector<std::uint16_t> openJpeg = test::DecodeWithOpenJpeg(file, dir.File("frame.ppm"));
    // An empty result means the decoder failed, and the PSNR below needs samples to compare.
    ASSERT_FALSE(openJpeg.empty()) << "opj_decompress refused the codestream";
    const double psnr = test::Psnr(picture, openJpeg);
    EXPECT_GE(psnr, c.minPsnr);
    const std::vector<std::uint16_t> ffmpeg = test::DecodeWithFfmpeg(file, dir.File("frame.raw"));
    ASSERT_FALSE(ffmpeg.empty()) << "FFmpeg refused the codestream";
    // The decoders are compared with each other by a floor, not for equality, since the
    // irreversible transform lets them round differently.
    const double agreement = test::Psnr(openJpeg, ffmpeg);
    EXPECT_GE(agreement, 60.0);
    std::cout << c.name << ": " << codestream.size() << " bytes of " << Budget(c.fps) << ", PSNR " << psnr
              << " dB, decoders agree to " << agreement << " dB, passes kept " << statistics.keptPasses << " of "
              << statistics.codedPasses << "\n";

    const std::string tools = test::SharedTools();
    // A skip here leaves the checks above in force: a failure already recorded still fails the
    // test.
    if (tools.empty()) {
        GTEST_SKIP() << "j2c_check.py not run: " << (testsupport::SharedDirectory() / "tools").string() << " is absent";
    }
    const test::ProcessResult checked =
        test::RunProgram({"python3", tools + "/j2c_check.py", std::to_string(c.fps), file});
    const std::string report = checked.out + checked.err;
    if (fourK) {
        // The checker wants one guard bit at 4K as at 2K; the 4K profile of SMPTE RDD 52 (10.2.1) wants two, and
        // so do dcpverify and OpenJPEG's own 4K cinema codestreams. Every other check must pass.
        EXPECT_EQ(report, file + ": 2 guard bits (DCI wants 1)\n0/1 codestreams conform; largest " +
                              std::to_string(codestream.size()) + " of budget " + std::to_string(Budget(c.fps)) +
                              " bytes\n");
    } else {
        EXPECT_EQ(checked.status, 0) << report;
    }
}

Picture NoiseOf(double sigma, int w, int h) { return test::Noise(w, h, sigma); }

// The PSNR floors differ by content and budget: heavy noise at 48 fps has only 651041 bytes a
// frame and is held to 21 dB, while flat pictures must reach 90 dB. The small and odd sizes
// exercise bands that do not divide evenly. Names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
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
