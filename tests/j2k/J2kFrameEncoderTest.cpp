/*
 * Puts made-up frames through the JPEG 2000 frame encoder and checks the bytes that come out,
 * together with the budget arithmetic that limits them. Settings fills in a valid configuration,
 * which a test may then alter, and Encode turns one frame into a codestream with an encoder of its
 * own. The bytes are parsed for markers and lengths, compared with another run, or handed to
 * outside programs, which are left out when they are not installed. Frames hold four 16-bit
 * samples per pixel, so the byte count passed to the encoder is twice the sample count. The budget
 * is in bytes per frame and follows from bit rate and frame rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "J2kTestSupport.h"
#include "base/Exception.h"
#include "base/MemoryStream.h"
#include "j2k/ByteBudget.h"
#include "j2k/CodestreamMarkers.h"
#include "j2k/J2kFrameEncoder.h"
#include "support/SharedDirectory.h"

using vantrel::base::ArgumentNullException;
using vantrel::base::MemoryStream;
using vantrel::j2k::ByteBudget;
using vantrel::j2k::ComponentBudget;
using vantrel::j2k::ComponentSizes;
using vantrel::j2k::EncoderSettings;
using vantrel::j2k::J2kFrameEncoder;
using namespace vantrel::j2ktest;

namespace {

// At the defaults a frame may take 250000000 / 8 / 24 = 1302083 bytes. Bit rate and quality are
// not parameters; the tests that need other values change the returned struct before they make the
// encoder.
EncoderSettings Settings(int width, int height, std::int64_t rateNumerator = 24, std::int64_t rateDenominator = 1,
                         bool halve = false) {
    EncoderSettings settings{};
    settings.width = width;
    settings.height = height;
    settings.pixelAspectNumerator = 1;
    settings.pixelAspectDenominator = 1;
    settings.quality = 54;
    settings.bitRate = 250;
    settings.halveBudget = halve;
    settings.reservedFlag1 = true;
    settings.reservedFlag2 = true;
    settings.frameRateNumerator = rateNumerator;
    settings.frameRateDenominator = rateDenominator;
    settings.frameCount = 1;
    return settings;
}

// Each call has a new encoder and a new stream, so two results can be compared without anything
// carried over between them. The position must end up at the stream's length, so that a following
// write would append and not overwrite.
std::vector<std::uint8_t> Encode(const EncoderSettings& settings, const Frame& frame) {
    J2kFrameEncoder encoder(settings);
    MemoryStream stream;
    encoder.Encode(frame.data(), frame.size() * 2, &stream);
    EXPECT_EQ(stream.Position(), stream.Length());
    return {stream.GetBuffer(), stream.GetBuffer() + stream.Length()};
}

// The checks that every codestream of the 2K profile must pass, read back with the tests' own marker reader.
void ExpectTwoKCodestream(const Codestream& c, std::uint32_t width, std::uint32_t height) {
    EXPECT_TRUE(c.hasSoc);
    EXPECT_TRUE(c.endsWithEoc);
    // 3 is the code of the 2K cinema profile; the 4K test below expects 4.
    EXPECT_EQ(c.rsiz, 3);
    EXPECT_EQ(c.width, width);
    EXPECT_EQ(c.height, height);
    EXPECT_EQ(c.x0, 0u);
    EXPECT_EQ(c.y0, 0u);
    EXPECT_EQ(c.tileWidth, width);  // one tile
    EXPECT_EQ(c.tileHeight, height);
    EXPECT_EQ(c.tileX0, 0u);
    EXPECT_EQ(c.tileY0, 0u);
    ASSERT_EQ(c.components.size(), 3u);
    for (const auto& component : c.components) {
        EXPECT_EQ(component.precision, 12);
        EXPECT_FALSE(component.isSigned);
        EXPECT_EQ(component.dx, 1);
        EXPECT_EQ(component.dy, 1);
    }
    EXPECT_EQ(c.scod & 1, 1);     // user-defined precincts
    EXPECT_EQ(c.scod & 6, 0);     // no SOP, no EPH
    // In CPRL order the packets of one component stand together, which is what lets each of the
    // three tile-parts below hold exactly one component.
    EXPECT_EQ(c.progression, 4);  // CPRL
    EXPECT_EQ(c.layers, 1);
    EXPECT_EQ(c.mct, 1);  // irreversible colour transform
    EXPECT_EQ(c.levels, 5);
    // The marker stores the exponent less 2, so 3 means 2^(3 + 2) = 32 samples.
    EXPECT_EQ(c.blockWidthExponent, 3);  // 32 x 32
    EXPECT_EQ(c.blockHeightExponent, 3);
    EXPECT_EQ(c.blockStyle, 0);
    EXPECT_EQ(c.transform, 0);  // 9/7
    // One byte per resolution, lowest first, with the width exponent in the low four bits and the
    // height exponent in the high four: 0x77 is 128 x 128 and 0x88 is 256 x 256. Five levels give
    // six resolutions.
    EXPECT_EQ(c.precincts, (std::vector<std::uint8_t>{0x77, 0x88, 0x88, 0x88, 0x88, 0x88}));
    EXPECT_EQ(c.quantisationStyle, 2);  // scalar expounded
    EXPECT_EQ(c.guardBits, 1);
    // One step for LL and three (HL, LH, HH) for each of the five levels: 1 + 3 * 5 = 16.
    EXPECT_EQ(c.steps.size(), 16u);
    EXPECT_FALSE(c.hasCoc);
    EXPECT_FALSE(c.hasQcc);
    EXPECT_FALSE(c.hasPoc);
    // These two stop the helper before the loop indexes three entries of each list.
    ASSERT_EQ(c.tileParts.size(), 3u);
    ASSERT_EQ(c.tlm.size(), 3u);
    // A TLM entry is a tile number, 0 here as there is one tile, and a length that must agree with
    // the length in the tile-part's own header. A reader that jumps by the TLM table would
    // otherwise land in the wrong place.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(c.tileParts[k].index, static_cast<int>(k));
        EXPECT_EQ(c.tileParts[k].count, 3);
        EXPECT_EQ(c.tlm[k].first, 0u);
        EXPECT_EQ(c.tlm[k].second, c.tileParts[k].length);
    }
}

// A checker nobody on the team wrote, when the shared tools are beside the clone.
void ExpectSharedCheckerAccepts(const std::vector<std::uint8_t>& bytes, int framesPerSecond) {
    const std::string checker = (vantrel::testsupport::SharedDirectory() / "tools/j2c_check.py").string();
    // A missing checker leaves out this one step; the expectations the calling test has already
    // made still count.
    if (!std::filesystem::exists(checker) || !HaveProgram("python3")) {
        std::cout << "[ SKIPPED  ] j2c_check.py: " << checker << " or python3 is absent\n";
        return;
    }
    TemporaryDirectory dir;
    WriteFile(dir.File("frame.j2c"), bytes);
    EXPECT_NO_THROW(OutputOf({"python3", checker, std::to_string(framesPerSecond), dir.File("frame.j2c")}));
}

}  // namespace

TEST(J2kFrameEncoder, ByteBudgetFollowsBitRateAndFrameRate) {
    struct Row {
        std::int64_t numerator, denominator, budget, halved;
    };
    // Every division drops its fraction, and halving comes after the first one: 24000/1001 gives
    // 31250000 * 1001 / 24000 = 1303385.4, so 1303385, and half of that is 651692.
    for (const Row& row : {Row{24, 1, 1302083, 651041}, Row{24000, 1001, 1303385, 651692}, Row{25, 1, 1250000, 625000},
                           Row{30, 1, 1041666, 520833}, Row{30000, 1001, 1042708, 521354}, Row{48, 1, 651041, 325520},
                           Row{50, 1, 625000, 312500}, Row{60, 1, 520833, 260416}}) {
        EXPECT_EQ(ByteBudget(Settings(2048, 1080, row.numerator, row.denominator)), row.budget)
            << row.numerator << "/" << row.denominator;
        EXPECT_EQ(ByteBudget(Settings(2048, 1080, row.numerator, row.denominator, true)), row.halved)
            << row.numerator << "/" << row.denominator;
    }
    EncoderSettings settings = Settings(2048, 1080);
    // 2147 * 1000000 still fits below 2147483647. 2148 does not, and
    // ByteBudgetRefusesRatesWithoutOne expects it to be refused.
    settings.bitRate = 2147;  // the largest the 32-bit product allows
    EXPECT_EQ(ByteBudget(settings), 2147000000 / 8 / 24);
}

TEST(J2kFrameEncoder, ComponentBudgetIsEachFramesShareOfTwoHundredMegabits) {
    struct Row {
        std::int64_t numerator, denominator, budget;
    };
    // The rows fit 1041666 bytes at 24 frames per second scaled by 24 / rate, with the fraction
    // dropped: at 25 that is 999999.36, hence 999999 and not 1000000. Slower rates gain nothing:
    // 24000/1001 and even 1/1 stay at 1041666.
    for (const Row& row : {Row{24, 1, 1041666}, Row{24000, 1001, 1041666}, Row{25, 1, 999999}, Row{30, 1, 833332},
                           Row{48, 1, 520833}, Row{50, 1, 499999}, Row{60, 1, 416666}, Row{1, 1, 1041666}}) {
        EXPECT_EQ(ComponentBudget(Settings(2048, 1080, row.numerator, row.denominator)), row.budget)
            << row.numerator << "/" << row.denominator;
    }
    EXPECT_THROW(ComponentBudget(Settings(2048, 1080, 0, 1)), std::invalid_argument);
}

// At every rate a package may have, a frame of heavy grain fills its budget and no component exceeds its own.
TEST(J2kFrameEncoder, BudgetsHoldAtEveryRateOfThePackages) {
    const int width = 2048;
    const int height = 1080;
    // The fixed seed repeats the same grain on every run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::normal_distribution<double> grain(32768.0, 12000.0);
    Frame frame(static_cast<std::size_t>(width) * height * 4);
    for (std::uint16_t& sample : frame) {
        // With a deviation of 12000 around 32768, samples beyond 2.7 deviations leave the 16-bit
        // range. They must be clamped first, as converting an out-of-range double to an integer is
        // undefined.
        sample = static_cast<std::uint16_t>(std::clamp(grain(random), 0.0, 65535.0));
    }
    for (const int fps : {24, 25, 30, 48, 50, 60}) {
        SCOPED_TRACE(fps);
        const EncoderSettings settings = Settings(width, height, fps, 1);
        J2kFrameEncoder encoder(settings);
        MemoryStream stream;
        encoder.Encode(frame.data(), frame.size() * 2, &stream);
        const std::vector<std::uint8_t> codestream(stream.GetBuffer(), stream.GetBuffer() + stream.Length());
        EXPECT_LE(static_cast<std::int64_t>(codestream.size()), ByteBudget(settings));
        // The lower bound catches an encoder that keeps the limit by wasting space. At 60 frames
        // per second the size must lie between 520333 and 520833 bytes.
        EXPECT_GE(static_cast<std::int64_t>(codestream.size()), ByteBudget(settings) - 500);
        for (const std::int64_t component : ComponentSizes(codestream.data(), codestream.size())) {
            EXPECT_LE(component, ComponentBudget(settings));
        }
    }
}

TEST(J2kFrameEncoder, ByteBudgetRefusesRatesWithoutOne) {
    // Each row spoils one value of a good set: bit rate zero, negative or one past the 32-bit
    // limit, then a zero numerator, a zero denominator and a negative rate.
    for (auto [bitRate, numerator, denominator] :
         {std::tuple{0, 24, 1}, {-250, 24, 1}, {2148, 24, 1}, {250, 0, 1}, {250, 24, 0}, {250, -24, 1}}) {
        EncoderSettings settings = Settings(2048, 1080, numerator, denominator);
        settings.bitRate = bitRate;
        EXPECT_THROW(ByteBudget(settings), std::invalid_argument)
            << bitRate << " Mbit/s at " << numerator << "/" << denominator;
    }
}

TEST(J2kFrameEncoder, KeepsACopyOfItsSettings) {
    EncoderSettings settings = Settings(640, 360);
    J2kFrameEncoder encoder(settings);
    // Changed after construction: an encoder that held a reference to the caller's struct would
    // now report 1.
    settings.width = 1;
    EXPECT_EQ(encoder.Settings().width, 640);
}

TEST(J2kFrameEncoder, ChecksItsArguments) {
    J2kFrameEncoder encoder(Settings(64, 32));
    const Frame frame = ConstantFrame(64, 32, 1000);
    MemoryStream stream;
    // The right size is 64 * 32 * 8 = 16384 bytes. One pixel less, one pixel more, and the sample
    // count passed in place of the byte count must each be refused.
    EXPECT_THROW(encoder.Encode(frame.data(), frame.size() * 2 - 8, &stream), std::invalid_argument);
    EXPECT_THROW(encoder.Encode(frame.data(), frame.size() * 2 + 8, &stream), std::invalid_argument);
    EXPECT_THROW(encoder.Encode(frame.data(), frame.size(), &stream), std::invalid_argument);
    EXPECT_THROW(encoder.Encode(nullptr, frame.size() * 2, &stream), ArgumentNullException);
    EXPECT_THROW(encoder.Encode(frame.data(), frame.size() * 2, nullptr), ArgumentNullException);
    // None of the refused calls may have written anything, not even the start of a header.
    EXPECT_EQ(stream.Length(), 0u);
    EXPECT_THROW(J2kFrameEncoder(Settings(0, 32)).Encode(frame.data(), 0, &stream), std::invalid_argument);
    // The byte count agrees with 4097 x 1, so it is the width that must be refused, and before any
    // sample is read, since the frame holds just 16384 bytes. Constructor and Encode stand in one
    // expression, so either may throw.
    EXPECT_THROW(J2kFrameEncoder(Settings(4097, 1)).Encode(frame.data(), 4097 * 8, &stream), std::invalid_argument);
    EncoderSettings badQuality = Settings(64, 32);
    // The quality must be a multiple of 3 between 45 and 66, as the quantisation ladder tests
    // show; 53 lies within the range but is no multiple.
    badQuality.quality = 53;
    EXPECT_THROW(J2kFrameEncoder(badQuality).Encode(frame.data(), frame.size() * 2, &stream), std::logic_error);
}

enum class Content {
    Noise,      // fine noise, independent in every sample: the hardest for the budget in all
    GreyNoise,  // the same fine noise in the three samples: all of it in one component after the colour transform
    Natural,
};

// Down to budgets a little above the headers, the encoder meets them; a budget below the least codestream of the
// size is refused when the encoder is made, before any frame.
TEST(J2kFrameEncoder, NeverWritesACodestreamOverTheBudget) {
    // 125000 / 416 = 300.48, so the budget is 300 bytes. The ASSERT on it ends the test if that
    // arithmetic changes, because the limit of 300 below would then mean nothing.
    EncoderSettings settings = Settings(64, 64, 416);
    settings.bitRate = 1;  // 125000 bytes per second
    ASSERT_EQ(ByteBudget(settings), 300);
    const Frame frame = NoiseFrame(64, 64, 3);
    const auto tight = Encode(settings, frame);
    EXPECT_LE(tight.size(), 300u);
    // The end marker shows that the codestream was made to fit and not simply cut off at the
    // limit.
    EXPECT_TRUE(ParseCodestream(tight).endsWithEoc);

    // 125000 / 833 = 150.06, so 150 bytes.
    settings.frameRateNumerator = 833;
    ASSERT_EQ(ByteBudget(settings), 150);  // below the main header and tile-part headers
    // Caught by hand, and not with EXPECT_THROW, because the message has to name the budget that
    // was too small.
    try {
        J2kFrameEncoder encoder(settings);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("150 bytes"), std::string::npos) << e.what();
    }
}

// The cases below are filled by position, so a change in the order of these fields changes their
// meaning.
struct BudgetCase {
    int width, height, framesPerSecond;
    Content content;
};

// The result becomes part of a test's name, where gtest accepts letters, digits and underscores;
// hence grey_noise without a space or hyphen.
const char* Name(Content content) {
    switch (content) {
        case Content::Noise:
            return "noise";
        case Content::GreyNoise:
            return "grey_noise";
        case Content::Natural:
            return "natural";
    }
    return "";
}

Frame Make(Content content, int width, int height) {
    switch (content) {
        case Content::Noise:
            return NoiseFrame(width, height, 1234);
        case Content::GreyNoise: {
            Frame frame = NoiseFrame(width, height, 4321);
            // Copies the first sample of each pixel to the second and third; the fourth keeps its
            // own noise. With equal samples the colour differences vanish, so at 24 frames per
            // second the component limit of 1041666 bytes is reached before the total of 1302083.
            for (std::size_t i = 0; i < frame.size(); i += 4)
                frame[i + 1] = frame[i + 2] = frame[i];
            return frame;
        }
        case Content::Natural:
            return NaturalFrame(width, height);
    }
    return {};
}

class J2kFrameEncoderBudget : public testing::TestWithParam<BudgetCase> {};

// Every container at 24 and 25 frames per second (and the tight 48), fine noise among them: the profile holds,
// and the codestream keeps within the budget in all and within 1041666 bytes per component.
TEST_P(J2kFrameEncoderBudget, CodestreamKeepsTheProfileAndTheBudget) {
    const BudgetCase& p = GetParam();
    const EncoderSettings settings = Settings(p.width, p.height, p.framesPerSecond);
    const std::int64_t budget = ByteBudget(settings);
    const Frame frame = Make(p.content, p.width, p.height);
    const auto bytes = Encode(settings, frame);
    const Codestream c = ParseCodestream(bytes);
    ExpectTwoKCodestream(c, static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height));
    EXPECT_LE(static_cast<std::int64_t>(bytes.size()), budget);
    // ExpectTwoKCodestream has checked for one tile-part per component, so the length of a part is
    // the size of its component. At 48 frames per second the whole budget, 651041 bytes, is
    // already below this limit.
    for (const auto& part : c.tileParts)
        EXPECT_LE(part.length, 1041666u);
    // Grey noise is left out because its single busy component is capped well below the total, and
    // a natural frame may not need all the bytes.
    if (p.content == Content::Noise) {
        EXPECT_GE(static_cast<std::int64_t>(bytes.size()), budget - 4096) << "the budget should be nearly used";
    }
    std::cout << "[          ] " << p.width << " x " << p.height << " at " << p.framesPerSecond << " fps, "
              << Name(p.content) << ": " << bytes.size() << " of " << budget << " bytes; tile-parts "
              << c.tileParts[0].length << ", " << c.tileParts[1].length << ", " << c.tileParts[2].length << "\n";
    ExpectSharedCheckerAccepts(bytes, p.framesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, J2kFrameEncoderBudget,
    testing::Values(BudgetCase{2048, 1080, 24, Content::Noise}, BudgetCase{2048, 1080, 25, Content::Natural},
                    BudgetCase{1998, 1080, 24, Content::Natural}, BudgetCase{1998, 1080, 25, Content::Noise},
                    BudgetCase{2048, 858, 24, Content::GreyNoise}, BudgetCase{2048, 858, 25, Content::Natural},
                    BudgetCase{2048, 1080, 48, Content::Noise}),
    [](const testing::TestParamInfo<BudgetCase>& info) {
        // The first case becomes 2048x1080_24fps_noise. The names must differ from each other, so
        // a second case with the same size, rate and content would need something more in its
        // name.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
               std::to_string(info.param.framesPerSecond) + "fps_" + Name(info.param.content);
    });

// Two independent decoders give back the 12-bit input within the budget's quality.
TEST(J2kFrameEncoder, DecodersReturnTheInput) {
    const bool haveOpenJpeg = HaveProgram("opj_decompress");
    const bool haveFfmpeg = HaveProgram("ffmpeg");
    // One decoder is enough to run the test; if the other is missing, a printed line says so.
    if (!haveOpenJpeg && !haveFfmpeg)
        GTEST_SKIP() << "neither opj_decompress nor ffmpeg is installed";
    const Frame frame = NaturalFrame(2048, 1080);
    const auto bytes = Encode(Settings(2048, 1080), frame);
    TemporaryDirectory dir;
    if (haveOpenJpeg) {
        const double psnr = Psnr(frame, DecodeWithOpenJpeg(dir, bytes, 2048, 1080));
        std::cout << "[          ] opj_decompress: PSNR " << psnr << " dB at " << bytes.size() << " bytes\n";
        EXPECT_GE(psnr, 45.0);
    } else {
        std::cout << "[ SKIPPED  ] opj_decompress is not installed\n";
    }
    if (haveFfmpeg) {
        const double psnr = Psnr(frame, DecodeWithFfmpeg(dir, bytes, 2048, 1080));
        std::cout << "[          ] ffmpeg: PSNR " << psnr << " dB\n";
        EXPECT_GE(psnr, 45.0);
    } else {
        std::cout << "[ SKIPPED  ] ffmpeg is not installed\n";
    }
}

TEST(J2kFrameEncoder, BlackAndFullScaleDecodeToTheEnds) {
    if (!HaveProgram("opj_decompress"))
        GTEST_SKIP() << "opj_decompress is not installed (Debian: libopenjp2-tools)";
    TemporaryDirectory dir;
    const auto black = DecodeWithOpenJpeg(dir, Encode(Settings(256, 128), ConstantFrame(256, 128, 0)), 256, 128);
    // The largest sample stands for the whole picture. The coding is lossy, so two steps of the
    // 12-bit scale are allowed at either end: up to 2 for black, and down to 4093 of 4095 for full
    // scale.
    EXPECT_LE(*std::max_element(black.begin(), black.end()), 2);
    const auto full = DecodeWithOpenJpeg(dir, Encode(Settings(256, 128), ConstantFrame(256, 128, 65535)), 256, 128);
    EXPECT_GE(*std::min_element(full.begin(), full.end()), 4093);
    if (HaveProgram("ffmpeg")) {
        const auto ffmpegFull =
            DecodeWithFfmpeg(dir, Encode(Settings(256, 128), ConstantFrame(256, 128, 65535)), 256, 128);
        EXPECT_GE(*std::min_element(ffmpegFull.begin(), ffmpegFull.end()), 4093);
    }
}

TEST(J2kFrameEncoder, EqualSamplesGiveEqualCodestreams) {
    const Frame frame = NaturalFrame(320, 180);
    J2kFrameEncoder encoder(Settings(320, 180));
    MemoryStream first;
    MemoryStream second;
    encoder.Encode(frame.data(), frame.size() * 2, &first);
    // The second run on the same encoder shows that nothing of the first frame is left behind; the
    // comparison with a new encoder below shows that the first run was not special either.
    encoder.Encode(frame.data(), frame.size() * 2, &second);
    // Must hold before std::equal, which reads as many bytes from the second buffer as the first
    // one has.
    ASSERT_EQ(first.Length(), second.Length());
    EXPECT_TRUE(std::equal(first.GetBuffer(), first.GetBuffer() + first.Length(), second.GetBuffer()));
    EXPECT_EQ(Encode(Settings(320, 180), frame),
              std::vector<std::uint8_t>(first.GetBuffer(), first.GetBuffer() + first.Length()));
}

TEST(J2kFrameEncoder, LoadedFrameNeedsItsSamplesNoLonger) {
    const Frame frame = NaturalFrame(320, 180);
    Frame samples = frame;
    J2kFrameEncoder encoder(Settings(320, 180));
    encoder.Load(samples.data(), samples.size() * 2);
    // Replaces the caller's samples between the two calls. An encoder that had kept a pointer to
    // them would now code noise, or read memory already released.
    samples = NoiseFrame(320, 180, 7);
    MemoryStream loaded;
    encoder.EncodeLoaded(&loaded);
    EXPECT_EQ(std::vector<std::uint8_t>(loaded.GetBuffer(), loaded.GetBuffer() + loaded.Length()),
              Encode(Settings(320, 180), frame));
    // The planes held that frame once: a second EncodeLoaded has nothing to code.
    EXPECT_THROW(encoder.EncodeLoaded(&loaded), std::logic_error);
}

TEST(J2kFrameEncoder, FourthSampleHasNoInfluence) {
    Frame frame = NaturalFrame(320, 180);
    const auto reference = Encode(Settings(320, 180), frame);
    const Frame noise = NoiseFrame(320, 180, 99);
    for (std::size_t i = 3; i < frame.size(); i += 4)
        frame[i] = noise[i];
    EXPECT_EQ(Encode(Settings(320, 180), frame), reference);
}

TEST(J2kFrameEncoder, OnlyTheTopTwelveBitsCount) {
    Frame frame = NaturalFrame(320, 180);
    const auto reference = Encode(Settings(320, 180), frame);
    // Sets some of the low four bits, in a pattern that runs through all sixteen values: for i = 3
    // it is 21 & 15 = 5. The upper twelve bits stay as they were.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint16_t>(frame[i] | ((i * 7) & 15));
    EXPECT_EQ(Encode(Settings(320, 180), frame), reference);
}

TEST(J2kFrameEncoder, AppendsAtTheOutputPosition) {
    const Frame frame = NaturalFrame(128, 96);
    const auto alone = Encode(Settings(128, 96), frame);
    MemoryStream stream;
    const std::uint8_t prefix[5] = {9, 8, 7, 6, 5};
    stream.Write(prefix, 0, sizeof prefix);
    // The stream stands at 5 after the prefix, so the codestream must begin there, leave those
    // bytes alone and be the same as one written from position 0.
    J2kFrameEncoder(Settings(128, 96)).Encode(frame.data(), frame.size() * 2, &stream);
    EXPECT_EQ(stream.Position(), stream.Length());
    ASSERT_EQ(stream.Length(), alone.size() + 5);
    EXPECT_TRUE(std::equal(prefix, prefix + 5, stream.GetBuffer()));
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), stream.GetBuffer() + 5));
}

// Separate encoders on separate threads give what each gives alone.
TEST(J2kFrameEncoder, SeparateEncodersRunConcurrently) {
    const Frame natural = NaturalFrame(400, 240);
    const Frame noise = NoiseFrame(400, 240, 5);
    // The references are made before any thread starts, so they cannot be affected by the
    // concurrent runs.
    const auto naturalAlone = Encode(Settings(400, 240), natural);
    const auto noiseAlone = Encode(Settings(400, 240, 48), noise);
    std::vector<std::uint8_t> naturalThreaded;
    std::vector<std::uint8_t> noiseThreaded;
    // Each thread writes a vector of its own, and the main thread reads both after the joins, so
    // no lock is needed. The lambdas capture locals by reference, so the threads must be joined
    // before the test returns.
    std::thread first([&] {
        for (int i = 0; i < 2; ++i)
            naturalThreaded = Encode(Settings(400, 240), natural);
    });
    std::thread second([&] {
        for (int i = 0; i < 2; ++i)
            noiseThreaded = Encode(Settings(400, 240, 48), noise);
    });
    first.join();
    second.join();
    EXPECT_EQ(naturalThreaded, naturalAlone);
    EXPECT_EQ(noiseThreaded, noiseAlone);
}

TEST(J2kFrameEncoder, FourKFrameGivesTheFourKProfile) {
    const int width = 3996;
    const int height = 2160;
    Frame frame(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint16_t* pixel = frame.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // The factors keep the gradients within 16 bits: the largest values are 3995 * 16 =
            // 63920, 2159 * 30 = 64770 and 6154 * 10 = 61540, so no ramp wraps round to black.
            pixel[0] = static_cast<std::uint16_t>(x * 16);
            pixel[1] = static_cast<std::uint16_t>(y * 30);
            pixel[2] = static_cast<std::uint16_t>((x + y) * 10);
            pixel[3] = 65535;
        }
    }
    const auto bytes = Encode(Settings(width, height), frame);
    const Codestream c = ParseCodestream(bytes);
    EXPECT_EQ(c.rsiz, 4);
    EXPECT_EQ(c.width, static_cast<std::uint32_t>(width));
    EXPECT_EQ(c.height, static_cast<std::uint32_t>(height));
    ASSERT_EQ(c.components.size(), 3u);
    for (const auto& component : c.components) {
        EXPECT_EQ(component.precision, 12);
        EXPECT_FALSE(component.isSigned);
    }
    EXPECT_TRUE(c.endsWithEoc);
    // The budget depends on the rates and not on the picture size, so a 4K frame has the same
    // 1302083 bytes as a 2K frame at 24 frames per second.
    EXPECT_LE(bytes.size(), 1302083u);
    ASSERT_EQ(c.tlm.size(), c.tileParts.size());
    std::uint32_t perComponent[3] = {};
    for (std::size_t k = 0; k < c.tileParts.size(); ++k) {
        EXPECT_EQ(c.tlm[k].second, c.tileParts[k].length);
        // A component may be spread over several tile-parts here. They are taken to go round the
        // components in turn, so parts 0 and 3 both count towards component 0, and the limit
        // applies to the sum.
        perComponent[k % 3] += c.tileParts[k].length;
    }
    for (std::uint32_t size : perComponent)
        EXPECT_LE(size, 1041666u);
}
