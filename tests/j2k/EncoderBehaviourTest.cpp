#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"
#include "ThreadedExecutor.h"
#include "j2k/CinemaEncoder.h"

namespace vantrel::j2k {
namespace {

using test::Picture;

std::vector<std::uint8_t> Encode(CinemaEncoder& encoder, const Picture& picture, const Executor& executor) {
    std::vector<std::uint8_t> out;
    encoder.Encode(picture.samples.data(), out, executor);
    return out;
}

TEST(EncoderBehaviourTest, OutputDependsOnTheSamplesOnly) {
    // Threads, earlier frames, the fourth sample and the low four bits of each value change nothing.
    const Picture grain = test::Noise(1998, 1080, 50.0, 9);
    const Picture natural = test::Natural(1998, 1080);
    Picture noisyLowBits = grain;
    std::mt19937 random(4);
    for (std::size_t i = 0; i < noisyLowBits.samples.size(); ++i) {
        noisyLowBits.samples[i] =
            static_cast<std::uint16_t>(i % 4 == 3 ? random() : (noisyLowBits.samples[i] | (random() & 0xF)));
    }
    // A budget that binds, so that rate control runs too.
    const CinemaEncoder::Settings settings{1998, 1080, 60, 500000};
    CinemaEncoder serialEncoder(settings);
    const std::vector<std::uint8_t> serial = Encode(serialEncoder, grain, SerialExecutor());
    EXPECT_TRUE(serialEncoder.LastFrame().limited);

    CinemaEncoder threadedEncoder(settings);
    const test::ThreadedExecutor eightThreads(8);
    EXPECT_EQ(Encode(threadedEncoder, grain, eightThreads), serial);
    EXPECT_NE(Encode(threadedEncoder, natural, test::ThreadedExecutor(3)), serial);
    EXPECT_EQ(Encode(threadedEncoder, noisyLowBits, eightThreads), serial);
    EXPECT_EQ(Encode(serialEncoder, grain, SerialExecutor()), serial);

    // The codestream is appended to what out holds.
    std::vector<std::uint8_t> appended = {1, 2, 3};
    serialEncoder.Encode(grain.samples.data(), appended);
    ASSERT_EQ(appended.size(), serial.size() + 3);
    EXPECT_TRUE(std::equal(serial.begin(), serial.end(), appended.begin() + 3));
    EXPECT_EQ(appended[2], 3);
}

TEST(EncoderBehaviourTest, PassPredictionKeepsBudgetAndQuality) {
    // Against the encoder that codes every pass: the same codestream when nothing binds; when the budget binds,
    // never more passes coded, the budget kept and the decoded picture within 0.1 dB.
    if (!test::HaveProgram("opj_decompress"))
        GTEST_SKIP() << "opj_decompress is not installed";
    struct Case {
        const char* name;
        Picture picture;
        int quality;
        std::int64_t budget;
        bool binds;
    };
    const Case cases[] = {
        {"natural, free", test::Natural(2048, 1080), 54, 1302083, false},
        {"clean, free", test::Clean(2048, 1080), 66, 1302083, false},
        {"grain, free", test::Noise(2048, 1080, 60.0, 3), 54, 1302083, false},
        {"grain, binding", test::Noise(2048, 1080, 60.0, 3), 66, 1302083, true},
        {"grain, tight", test::Noise(1998, 1080, 40.0, 5), 60, 300000, true},
        {"natural, tight", test::Natural(2048, 1080), 66, 200000, true},
    };
    const test::TemporaryDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.picture.width;
        const int height = c.picture.height;
        CinemaEncoder predicted({width, height, c.quality, c.budget, true});
        CinemaEncoder everyPass({width, height, c.quality, c.budget, false});
        const std::vector<std::uint8_t> fast = Encode(predicted, c.picture, test::ThreadedExecutor(4));
        const std::vector<std::uint8_t> full = Encode(everyPass, c.picture, SerialExecutor());
        EXPECT_EQ(everyPass.LastFrame().limited, c.binds);
        EXPECT_LE(static_cast<std::int64_t>(fast.size()), predicted.ByteLimit());
        if (!c.binds) {
            EXPECT_EQ(fast, full);
            continue;
        }
        EXPECT_LE(predicted.LastFrame().codedPasses, everyPass.LastFrame().codedPasses);
        test::WriteFile(directory.File("fast.j2c"), fast);
        test::WriteFile(directory.File("full.j2c"), full);
        const auto fastDecoded = test::DecodeWithOpenJpeg(directory.File("fast.j2c"), directory.File("fast.ppm"));
        const auto fullDecoded = test::DecodeWithOpenJpeg(directory.File("full.j2c"), directory.File("full.ppm"));
        ASSERT_FALSE(fastDecoded.empty());
        ASSERT_FALSE(fullDecoded.empty());
        EXPECT_GE(test::Psnr(c.picture, fastDecoded), test::Psnr(c.picture, fullDecoded) - 0.1);
    }
}

TEST(EncoderBehaviourTest, BudgetHoldsAtEveryFrameRate) {
    // 250 Mbit/s at 24, 25 and 48 frames per second; a grainy picture fills each budget to within a few bytes.
    const Picture grain = test::Noise(2048, 1080, 250.0, 21);
    for (int fps : {24, 25, 48}) {
        const std::int64_t budget = 31250000 / fps;
        CinemaEncoder encoder({2048, 1080, 54, budget});
        std::vector<std::uint8_t> out;
        encoder.Encode(grain.samples.data(), out);
        EXPECT_TRUE(encoder.LastFrame().limited) << fps;
        EXPECT_LE(static_cast<std::int64_t>(out.size()), budget) << fps;
        EXPECT_GE(static_cast<std::int64_t>(out.size()), budget - 200) << fps;
        EXPECT_LT(encoder.LastFrame().keptPasses, encoder.LastFrame().codedPasses) << fps;
    }
}

// Detail that the colour transform leaves in its Cb component alone: blue against a little green. The grain is
// interpolated between samples spacing apart, which keeps it out of the finer resolutions.
Picture DetailInCb(int width, int height, int spacing) {
    std::mt19937 random(17);
    std::normal_distribution<double> normal(0.0, 700.0);
    const int gridWidth = width / spacing + 2;
    std::vector<double> grid(static_cast<std::size_t>(gridWidth) * (height / spacing + 2));
    for (double& value : grid)
        value = normal(random);
    return test::MakePicture(width, height, [&](int x, int y, int c) {
        const int gx = x / spacing, gy = y / spacing;
        const double fx = static_cast<double>(x % spacing) / spacing, fy = static_cast<double>(y % spacing) / spacing;
        const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * gridWidth + i]; };
        const double b = (1 - fy) * ((1 - fx) * at(gx, gy) + fx * at(gx + 1, gy)) +
                         fy * ((1 - fx) * at(gx, gy + 1) + fx * at(gx + 1, gy + 1));
        return static_cast<int>(std::lround(2048 + (c == 2 ? b : c == 1 ? -0.1942 * b : 0.0)));
    });
}

TEST(EncoderBehaviourTest, ComponentLimitBindsAlone) {
    // One component would take more than its limit while the codestream stays under its total: 1041666 bytes at
    // 24 frames per second, 520833 at 48.
    const Picture picture = DetailInCb(2048, 1080, 1);
    for (const auto& [budget, componentBudget] : {std::pair<std::int64_t, std::int64_t>{1302083, 1041666},
                                                  std::pair<std::int64_t, std::int64_t>{651041, 520833}}) {
        SCOPED_TRACE(componentBudget);
        CinemaEncoder::Settings settings{2048, 1080, 57, budget};
        settings.componentBudget = componentBudget;
        CinemaEncoder encoder(settings);
        std::vector<std::uint8_t> out;
        encoder.Encode(picture.samples.data(), out);
        const auto& frame = encoder.LastFrame();
        EXPECT_TRUE(frame.limited);
        EXPECT_LE(frame.componentBytes[1], componentBudget);
        EXPECT_GE(frame.componentBytes[1], componentBudget - 200);
        EXPECT_LT(frame.bytes, budget - 100000);
        const test::Markers markers = test::ReadMarkers(out);
        ASSERT_EQ(markers.tileParts.size(), 3u);
        EXPECT_EQ(static_cast<std::int64_t>(markers.tileParts[1].length), frame.componentBytes[1]);
    }
}

TEST(EncoderBehaviourTest, FourKLimitOnTheTwoKPictureBindsAlone) {
    // Grain interpolated over 2 x 2 samples puts a component's bytes in the resolutions of the 2K picture.
    CinemaEncoder encoder({4096, 2160, 54, profile::kMaxCodestreamBytes});
    std::vector<std::uint8_t> out;
    const Picture picture = DetailInCb(4096, 2160, 2);
    encoder.Encode(picture.samples.data(), out);
    const auto& frame = encoder.LastFrame();
    EXPECT_TRUE(frame.limited);
    EXPECT_LE(frame.lowerResolutionBytes[1], profile::kMaxComponentBytes);
    // Within a hull segment or two of the limit.
    EXPECT_GE(frame.lowerResolutionBytes[1], profile::kMaxComponentBytes - 5000);
    EXPECT_LT(frame.bytes, profile::kMaxCodestreamBytes - 10000);
}

TEST(EncoderBehaviourTest, BadSettingsAreRefused) {
    struct Case {
        CinemaEncoder::Settings settings;
        const char* why;
    };
    const Case cases[] = {
        {{2048, 1080, 46, 1302083}, "quality between the ladder's"},
        {{2048, 1080, 69, 1302083}, "quality above the ladder"},
        {{2048, 1080, 42, 1302083}, "quality below the ladder"},
        {{31, 1080, 54, 1302083}, "too narrow"},
        {{4097, 2160, 54, 1302083}, "too wide"},
        {{4096, 2161, 54, 1302083}, "too tall"},
        {{2048, 1080, 54, 0}, "no budget"},
        {{2048, 1080, 54, 352}, "a budget below the least codestream (353 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(CinemaEncoder{c.settings}, std::invalid_argument) << c.why;
    }
    // The least codestream: markers and one empty packet per precinct.
    CinemaEncoder smallest({32, 32, 54, 132 + 3 * (14 + 6) + 2});
    const Picture flat = test::Flat(32, 32, 2048);
    std::vector<std::uint8_t> out;
    smallest.Encode(flat.samples.data(), out);
    EXPECT_EQ(out.size(), 132u + 3 * (14 + 6) + 2);
    EXPECT_THROW(smallest.Encode(nullptr, out), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel::j2k
