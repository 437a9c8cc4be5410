// SPDX-License-Identifier: MIT
// vantrel-dcp's SMPTE choices: 7.1 channels routed by position (a tone per channel, read back from the sound track
// file by ffmpeg), 4K codestreams and those of every new rate checked by the shared codestream checker, the lines
// that say what is outside the Bv2.1 profile, and what a farm's parts record for the merge.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "export/ReelMarkers.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/MergeCommand.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The tone of each input channel, in the input's own channel order.
constexpr int kTones[8] = {300, 500, 700, 900, 1100, 1300, 1500, 1700};

// A clip of `channels` tones in an FFmpeg layout, with a small moving picture; `seconds` long.
void MakeToneClip(const fs::path& file, const std::string& layout, const std::vector<std::string>& positions,
                  double seconds) {
    const std::string length = std::to_string(seconds);
    std::string graph;
    std::string inputs;
    std::string map;
    for (std::size_t c = 0; c < positions.size(); ++c) {
        graph +=
            "sine=f=" + std::to_string(kTones[c]) + ":sample_rate=48000:d=" + length + "[a" + std::to_string(c) + "];";
        inputs += "[a" + std::to_string(c) + "]";
        map += (c == 0 ? "" : "|") + std::to_string(c) + ".0-" + positions[c];
    }
    graph += inputs + "join=inputs=" + std::to_string(positions.size()) + ":channel_layout=" + layout + ":map=" + map +
             "[a]";
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x180:r=24:d=" + length, "-filter_complex", graph, "-map", "0:v", "-map",
            "[a]", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "pcm_s24le", file.string()});
}

// The strongest of the tones in each channel of a sound track file, as ffmpeg reads it (Goertzel over 0.2 s);
// 0 for a silent channel.
std::vector<int> TonesOf(const fs::path& soundFile, int channels, const TempDirectory& dir) {
    const fs::path raw = dir / "sound.raw";
    Ffmpeg({"-i", soundFile.string(), "-f", "s24le", "-c:a", "pcm_s24le", raw.string()});
    const std::string bytes = ReadText(raw);
    const auto sample = [&](std::size_t frame, int channel) {
        const std::size_t at = (frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)) * 3;
        const std::int32_t value = static_cast<std::uint8_t>(bytes[at]) |
                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                   static_cast<std::int8_t>(bytes[at + 2]) * 65536;
        return static_cast<double>(value) / 8388608.0;
    };
    constexpr std::size_t kFrames = 9600;
    std::vector<int> found;
    for (int channel = 0; channel < channels; ++channel) {
        int best = 0;
        double bestPower = 1.0;  // a tone of amplitude 0.125 over the frames gives about 3.6e5
        for (const int tone : kTones) {
            double re = 0.0;
            double im = 0.0;
            for (std::size_t i = 0; i < kFrames && (i + 1) * channels * 3 <= bytes.size(); ++i) {
                const double angle = 2.0 * std::numbers::pi * tone * static_cast<double>(i) / 48000.0;
                re += sample(i, channel) * std::cos(angle);
                im += sample(i, channel) * std::sin(angle);
            }
            if (re * re + im * im > bestPower) {
                bestPower = re * re + im * im;
                best = tone;
            }
        }
        found.push_back(best);
    }
    return found;
}

struct RoutingCase {
    const char* name;
    const char* layout;                  // the input's, as FFmpeg names it
    std::vector<std::string> positions;  // of the input's channels: kTones in this order
    std::vector<int> expected;           // the tone of each channel of the 7.1 DS track file
};

class SevenOneRoutingTest : public testing::TestWithParam<RoutingCase> {};

TEST_P(SevenOneRoutingTest, EachChannelGoesToItsPosition) {
    const RoutingCase& c = GetParam();
    TempDirectory dir;
    MakeToneClip(dir / "tones.mov", c.layout, c.positions, 1.0);
    ASSERT_FALSE(HasFailure());
    const ProcessResult result = RunCli({"export", (dir / "tones.mov").string(), "-o", (dir / "out").string(),
                                         "--standard", "smpte", "--sound", "7.1", "--kind", "test"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("48000 Hz, 7.1"));
    EXPECT_THAT(result.out, HasSubstr("sound 7.1"));
    const std::vector<fs::path> sound = FilesLike(dir / "out", "", "_audio.mxf");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(TonesOf(sound[0], 8, dir), c.expected);
}

// 7.1 DS: L, R, C, LFE, Lss, Rss, Lrs, Rrs. FFmpeg's 7.1 has its back pair for the rear surround, its side pair
// for the side surround; its 5.1 has the side pair.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SevenOneRoutingTest,
    testing::Values(RoutingCase{"SevenOne",
                                "7.1",
                                {"FL", "FR", "FC", "LFE", "BL", "BR", "SL", "SR"},
                                {300, 500, 700, 900, 1500, 1700, 1100, 1300}},
                    RoutingCase{"FiveOneToTheSides",
                                "5.1(side)",
                                {"FL", "FR", "FC", "LFE", "SL", "SR"},
                                {300, 500, 700, 900, 1100, 1300, 0, 0}},
                    RoutingCase{"FiveOneLabelledBackToTheSidesToo",
                                "5.1",
                                {"FL", "FR", "FC", "LFE", "BL", "BR"},
                                {300, 500, 700, 900, 1100, 1300, 0, 0}},
                    RoutingCase{"StereoToLeftAndRight", "stereo", {"FL", "FR"}, {300, 500, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

struct CodestreamCase {
    const char* name;
    std::vector<std::string> options;
    int fps;
    bool fourK;
};

class NewRateCodestreamTest : public testing::TestWithParam<CodestreamCase> {
protected:
    static void SetUpTestSuite() {
        _media = std::make_unique<TempDirectory>();
        // Grain on every frame, so that the budgets of the higher rates bind.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=60:d=0.5,noise=alls=60:allf=t", "-c:v", "libx264", "-qp",
                "0", "-pix_fmt", "yuv444p", (*_media / "grain.mov").string()});
    }
    static void TearDownTestSuite() { _media.reset(); }
    static inline std::unique_ptr<TempDirectory> _media;
};

TEST_P(NewRateCodestreamTest, EveryFrameConformsWithinItsRatesBudget) {
    const CodestreamCase& c = GetParam();
    const fs::path checker = fs::path(VANTREL_SHARED_DIR) / "tools" / "j2c_check.py";
    if (!fs::exists(checker)) {
        GTEST_SKIP() << "no codestream checker at " << checker << " (the shared folder is absent)";
    }
    TempDirectory dir;
    std::vector<std::string> arguments = {"export",     (*_media / "grain.mov").string(),
                                          "-o",         (dir / "out").string(),
                                          "--standard", "smpte",
                                          "--sound",    "none",
                                          "--kind",     "test",
                                          "-r",         std::to_string(c.fps),
                                          "--duration", "0.25"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<fs::path> picture = FilesLike(dir / "out", "", "_video.mxf");
    ASSERT_EQ(picture.size(), 1u);
    fs::create_directory(dir / "frames");
    Ffmpeg({"-i", picture[0].string(), "-c:v", "copy", "-f", "image2", (dir / "frames" / "%03d.j2c").string()});
    std::vector<std::string> check = {"python3", checker.string(), std::to_string(c.fps)};
    std::size_t frames = 0;
    for (const auto& entry : fs::directory_iterator(dir / "frames")) {
        check.push_back(entry.path().string());
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<std::size_t>(c.fps / 4));
    const ProcessResult checked = RunProgram(check);
    const std::vector<std::string> lines = Lines(checked.out);
    ASSERT_FALSE(lines.empty()) << checked.err;
    EXPECT_THAT(lines.back(), HasSubstr(" of budget " + std::to_string(31250000 / c.fps) + " bytes"));
    if (c.fourK) {
        // The checker wants one guard bit at 4K; RDD 52 wants two (see the encoder's tests). Nothing else may fail.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_THAT(lines[i], testing::EndsWith(": 2 guard bits (DCI wants 1)"));
        }
    } else {
        EXPECT_EQ(checked.status, 0) << checked.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, NewRateCodestreamTest,
    testing::Values(CodestreamCase{"Flat30", {"-c", "flat"}, 30, false},
                    CodestreamCase{"Scope48", {"-c", "scope"}, 48, false},
                    CodestreamCase{"Full50", {"-c", "full"}, 50, false},
                    CodestreamCase{"Flat60", {"-c", "flat"}, 60, false},
                    CodestreamCase{"FourKFlat24", {"-c", "flat", "--resolution", "4k"}, 24, true},
                    CodestreamCase{"FourKScope25", {"-c", "scope", "--resolution", "4k"}, 25, true},
                    CodestreamCase{"FourKFull30", {"-c", "full", "--resolution", "4k"}, 30, true}),
    [](const testing::TestParamInfo<CodestreamCase>& info) { return std::string(info.param.name); });

struct AdviceCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> warnings;  // after "vantrel-dcp: warning: ", before "; the export goes on"
    const char* summary;
};

class Bv21AdviceTest : public testing::TestWithParam<AdviceCase> {
protected:
    static void SetUpTestSuite() {
        _media = std::make_unique<TempDirectory>();
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36:r=60:d=1", "-c:v", "mpeg4", (*_media / "clip.mp4").string()});
    }
    static void TearDownTestSuite() { _media.reset(); }
    static inline std::unique_ptr<TempDirectory> _media;
};

TEST_P(Bv21AdviceTest, SaysWhatIsOutsideTheProfileAndExports) {
    const AdviceCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> arguments = {
        "export", (*_media / "clip.mp4").string(), "-o", (dir / "out").string(), "--duration", "0.25"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult result = RunCli(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected;
    for (const std::string& warning : c.warnings) {
        expected.push_back("vantrel-dcp: warning: " + warning + "; the export goes on");
    }
    // The quarter-second reel draws its own warning, which is not the profile's.
    std::vector<std::string> advice = Lines(result.err);
    std::erase_if(advice, [](const std::string& line) { return line.find("the reel lasts") != std::string::npos; });
    EXPECT_EQ(advice, expected);
    EXPECT_THAT(result.out, HasSubstr(c.summary));
    EXPECT_THAT(result.out, HasSubstr("Package:"));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Bv21AdviceTest,
    testing::Values(
        AdviceCase{"InteropIsNotTheProfiles", {}, {}, "1998x1080 (1.0), 24.0 fps, Progressive, 2K, Interop"},
        AdviceCase{"FeatureWithItsCreditsMarkers",
                   {"--standard", "smpte", "--marker", "FFEC=0.1", "--marker", "FFMC=0.125"},
                   {},
                   "1998x1080 (1.0), 24.0 fps, Progressive, 2K, SMPTE"},
        AdviceCase{"FeatureWithoutThem",
                   {"--standard", "smpte"},
                   {"a feature without an FFEC (end credits) or an FFMC (moving credits) marker is outside the Bv2.1 "
                    "profile"},
                   "2K, SMPTE"},
        AdviceCase{"SixtyFramesAndTheFullContainer",
                   {"--standard", "smpte", "--kind", "trailer", "-r", "60", "-c", "full"},
                   {"60 fps at 2K is outside the Bv2.1 profile, which has 24, 25 and 48 fps at 2K",
                    "the Full container (2048x1080) is outside the Bv2.1 profile, which has Flat and Scope"},
                   "2048x1080 (1.0), 60.0 fps, Progressive, 2K, SMPTE"},
        AdviceCase{"FourKAtThirty",
                   {"--standard", "smpte", "--kind", "short", "-r", "30", "--resolution", "4k", "-c", "scope"},
                   {"30 fps at 4K is outside the Bv2.1 profile, which has 24 fps at 4K"},
                   "4096x1716 (1.0), 30.0 fps, Progressive, 4K, SMPTE"},
        AdviceCase{"ScopeAtFortyEight",
                   {"--standard", "smpte", "--kind", "test", "-r", "48", "-c", "scope"},
                   {},
                   "2048x858 (1.0), 48.0 fps, Progressive, 2K, SMPTE"}),
    [](const testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

// What a part records of the request gives the merge the composition a single export would have.
TEST(PartCompositionTest, TheMergeGetsTheChoicesOfTheCommandLine) {
    ExportRequest request;
    request.standard = base::Standard::Smpte;
    request.kind = packaging::ContentKind::Advertisement;
    request.markers = {{"FFEC", *ClockTime::Parse("1.5")}, {"FFMC", *ClockTime::Parse("1.75")}};
    request.audioLanguage = "de-AT";
    request.naming = packaging::NamingFields{"AT", "12", "DI", "VT"};
    PartSettings settings = RequestSettings(request, 4);
    settings.Set("marker-frames", exportjob::ReelMarkersText({{"FFEC", 36}, {"FFMC", 42}}));
    const packaging::CompositionSettings composition = PartComposition(settings, 48);
    EXPECT_EQ(composition.standard, base::Standard::Smpte);
    EXPECT_EQ(composition.kind, packaging::ContentKind::Advertisement);
    ASSERT_EQ(composition.markers.size(), 2u);
    EXPECT_EQ(composition.markers[1].label, "FFMC");
    EXPECT_EQ(composition.markers[1].frame, 42);
    EXPECT_EQ(composition.audioLanguage, "de-AT");
    ASSERT_TRUE(composition.naming.has_value());
    EXPECT_EQ(composition.naming->territory, "AT");
    EXPECT_EQ(composition.naming->rating, "12");
    EXPECT_EQ(composition.naming->studio, "DI");
    EXPECT_EQ(composition.naming->facility, "VT");

    // Defaults: an Interop feature, its title from the folder.
    PartSettings plain = RequestSettings(ExportRequest{}, 2);
    plain.Set("marker-frames", "");
    const packaging::CompositionSettings interop = PartComposition(plain, 48);
    EXPECT_EQ(interop.standard, base::Standard::Interop);
    EXPECT_EQ(interop.kind, packaging::ContentKind::Feature);
    EXPECT_TRUE(interop.markers.empty());
    EXPECT_TRUE(interop.audioLanguage.empty());
    EXPECT_FALSE(interop.naming.has_value());
}

// The parts of a SMPTE farm export record what the merge needs, and merge into one package of the whole range.
TEST(SmptePartsTest, RecordTheChoicesAndMerge) {
    TempDirectory dir;
    MakeToneClip(dir / "tones.mov", "5.1", {"FL", "FR", "FC", "LFE", "BL", "BR"}, 1.0);
    ASSERT_FALSE(HasFailure());
    for (const char* part : {"0/2", "1/2"}) {
        const ProcessResult result = RunCli({"export",
                                             (dir / "tones.mov").string(),
                                             "-o",
                                             (dir / "farm").string(),
                                             "--standard",
                                             "smpte",
                                             "-r",
                                             "48",
                                             "-c",
                                             "scope",
                                             "--sound",
                                             "7.1",
                                             "--marker",
                                             "FFEC=0.5",
                                             "--marker",
                                             "FFMC=0.75",
                                             "--audio-language",
                                             "fr",
                                             "--isdcf",
                                             "--studio",
                                             "VT",
                                             "--part",
                                             part});
        ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::string settings = ReadText(dir / "farm" / "part-1-of-2.txt");
    for (const char* line : {"standard=smpte\n", "resolution=2k\n", "kind=feature\n", "marker-frames=FFEC=24,FFMC=36\n",
                             "audio-language=fr\n", "naming=//VT/\n", "sound-used=7.1\n"}) {
        EXPECT_THAT(settings, HasSubstr(line));
    }
    const ProcessResult merged = RunCli({"merge", (dir / "farm").string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_THAT(merged.out, HasSubstr("Merged 2 parts"));
    const std::vector<fs::path> sound = FilesLike(dir / "farm", "", "_audio.mxf");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(TonesOf(sound[0], 8, dir), (std::vector<int>{300, 500, 700, 900, 1100, 1300, 0, 0}));
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
