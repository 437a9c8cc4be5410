// SPDX-License-Identifier: MIT
// vantrel-dcp run as a user runs it: help, the settings dialog, and every kind of bad request
// refused with one line and a non-zero status before anything is written.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct HelpCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, ListsEveryOptionAndSucceeds) {
    const HelpCase& c = GetParam();
    const ProcessResult result = RunCli(c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const std::string& mention : c.mentions) {
        EXPECT_THAT(result.out, HasSubstr(mention));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpTest,
    testing::Values(HelpCase{"Program", {"--help"}, {"Usage: vantrel-dcp", "export", "demo", "settings"}},
                    HelpCase{"Export",
                             {"export", "--help"},
                             {"INPUT",
                              "-o,--output",
                              "-c,--container",
                              "{full,scope,flat}=flat",
                              "-r,--frame-rate",
                              "{24,25,30,48,50,60}=24",
                              "-s,--sound",
                              "{stereo,5.1,7.1,none}",
                              "--no-video",
                              "--start",
                              "--duration",
                              "HH:MM:SS[.fff]",
                              "--language",
                              "--plugin",
                              "status is 130",
                              "--overwrite",
                              "--sequence-rate",
                              "--frame-mapping",
                              "{frames,time}",
                              "--standard",
                              "{interop,smpte}=interop",
                              "--resolution",
                              "{2k,4k}=2k",
                              "--kind",
                              "--marker",
                              "NAME=TIME",
                              "--audio-language",
                              "--isdcf",
                              "--territory",
                              "--rating",
                              "--studio",
                              "--facility",
                              "L R C LFE Lss Rss Lrs Rrs",
                              "to 7.1's side surround"}},
                    HelpCase{"Demo", {"demo", "--help"}, {"-o,--output", "--plugin", "10 s", "--overwrite"}},
                    HelpCase{"Settings", {"settings", "--help"}, {"--language", "--plugin"}}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(SettingsTest, ShowsTheDialogInTheLanguageAsked) {
    const ProcessResult result = RunCli({"settings", "--language", "ja_JP"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* label : {"ビデオのサイズ [Container]", "2048x858 (Scope)", "フレームレート [YMOXVideoFPS]",
                              "25 (PAL)", "チャンネル [YMOXAudioNumChannels]", "ステレオ", "基本ビデオ設定", "非圧縮",
                              "ターゲット 250 Mbps", "プログレッシブ"}) {
        EXPECT_THAT(result.out, HasSubstr(label));
    }
}

TEST(SettingsTest, ListsThePackageSettings) {
    const ProcessResult result = RunCli({"settings"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line :
         {"Package [PackageGroup]", "Standard [Standard]: Interop", "values: Interop | SMPTE",
          "Resolution [Resolution]: 2K", "values: 2K | 4K", "Content Kind [ContentKind]: feature",
          "Naming Convention [NamingConvention]: Off", "Encrypt [Encrypt]: Off\n        values: Off\n",
          "Reel Markers [ReelMarkers]: \"\" (hidden)", "Audio Language [AudioLanguage]: \"\" (hidden)",
          "2048x1080 (1.0), 24.0 fps, Progressive, 2K, Interop"}) {
        EXPECT_THAT(result.out, HasSubstr(line));
    }
}

TEST(SettingsTest, TakesTheLanguageFromTheLocale) {
    const ProcessResult german = RunCli({"settings"}, {"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"});
    ASSERT_EQ(german.status, 0) << german.err;
    EXPECT_THAT(german.out, HasSubstr("Videoabmessungen [Container]: 2048x1080 (Voll)"));
    const ProcessResult plain = RunCli({"settings"}, {"LC_ALL=C", "LANG=de_DE.UTF-8"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_THAT(plain.out, HasSubstr("Video Dimensions [Container]: 2048x1080 (Full)"));
}

// Inputs for the bad requests; the placeholders in a case's arguments name them.
class BadRequestTest : public testing::TestWithParam<struct BadRequest> {
protected:
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36:r=25:d=1", "-f", "lavfi", "-i", "sine=f=440:d=1", "-c:v", "mpeg4",
                "-c:a", "aac", "-shortest", (*media / "clip.mp4").string()});
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36:r=25:d=1", "-c:v", "mpeg4", (*media / "pictures.mp4").string()});
        Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", (*media / "sound.wav").string()});
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36", "-frames:v", "1", (*media / "still.png").string()});
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36", "-frames:v", "3", (*media / "image%02d.png").string()});
    }
    static void TearDownTestSuite() { media.reset(); }

    static std::unique_ptr<TempDirectory> media;
};

std::unique_ptr<TempDirectory> BadRequestTest::media;

struct BadRequest {
    const char* name;
    std::vector<std::string> arguments;  // {clip} {pictures} {sound} {still} {images} {data} {dir} {readonly}
    int status;
    const char* message;
};

std::string Expand(std::string text, const std::filesystem::path& media, const std::filesystem::path& dir,
                   const std::filesystem::path& readonly) {
    const std::pair<const char*, std::string> names[] = {{"{clip}", (media / "clip.mp4").string()},
                                                         {"{pictures}", (media / "pictures.mp4").string()},
                                                         {"{sound}", (media / "sound.wav").string()},
                                                         {"{still}", (media / "still.png").string()},
                                                         {"{images}", (media / "image%02d.png").string()},
                                                         {"{data}", std::string(VANTREL_TEST_DATA_DIR) + "/cli"},
                                                         {"{readonly}", readonly.string()},
                                                         {"{dir}", dir.string()}};
    for (const auto& [name, value] : names) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, std::string_view(name).size(), value);
        }
    }
    return text;
}

TEST_P(BadRequestTest, IsRefusedWithOneLineAndWritesNothing) {
    ASSERT_FALSE(HasFailure());
    const BadRequest& c = GetParam();
    TempDirectory dir;
    // Root may write anywhere a file system lets it; /proc lets nobody make files.
    std::filesystem::path readonly = dir / "readonly";
    if (geteuid() == 0) {
        readonly = "/proc";
    } else {
        std::filesystem::create_directory(readonly);
        std::filesystem::permissions(readonly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        arguments.push_back(Expand(argument, media->Path(), dir.Path(), readonly));
    }
    const ProcessResult result = RunCli(arguments);

    EXPECT_EQ(result.status, c.status) << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_THAT(lines[0], StartsWith("vantrel-dcp: error: "));
    EXPECT_THAT(lines[0], HasSubstr(Expand(c.message, media->Path(), dir.Path(), readonly)));
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "a package directory was made";
    EXPECT_THAT(result.out, testing::Not(HasSubstr("Package:")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRequestTest,
    testing::Values(
        BadRequest{
            "MissingInput", {"export", "{dir}/missing.mp4", "-o", "{dir}/out"}, 1, "{dir}/missing.mp4 does not exist"},
        BadRequest{"UnreadableInput",
                   {"export", "{data}/not_media.mp4", "-o", "{dir}/out"},
                   1,
                   "cannot read {data}/not_media.mp4: Invalid data found"},
        BadRequest{"InputIsADirectory", {"export", "{dir}", "-o", "{dir}/out"}, 1, "is a directory"},
        BadRequest{"NoVideoStream",
                   {"export", "{sound}", "-o", "{dir}/out"},
                   1,
                   "{sound} has no video stream (--no-video exports its sound alone)"},
        BadRequest{"UndecodableVideo",
                   {"export", "{data}/undecodable_mjpeg.avi", "-o", "{dir}/out"},
                   1,
                   "cannot decode the video of {data}/undecodable_mjpeg.avi"},
        BadRequest{"SoundAskedOfASilentInput",
                   {"export", "{pictures}", "-o", "{dir}/out", "--sound", "stereo"},
                   1,
                   "{pictures} has no sound stream"},
        BadRequest{"QualityNotOnTheLadder",
                   {"export", "{clip}", "-o", "{dir}/out", "--quality", "50"},
                   2,
                   "--quality: 50 is not a quality index; give 45 to 66 in steps of 3"},
        BadRequest{"QualityNotANumber",
                   {"export", "{clip}", "-o", "{dir}/out", "--quality", "abc"},
                   2,
                   "--quality: abc is not a whole number; give 45 to 66 in steps of 3"},
        BadRequest{"DemoQualityNotANumber",
                   {"demo", "-o", "{dir}/out", "--quality", "5x"},
                   2,
                   "--quality: 5x is not a whole number; give 45 to 66 in steps of 3"},
        BadRequest{"NoThreads",
                   {"export", "{clip}", "-o", "{dir}/out", "--threads", "0"},
                   2,
                   "--threads: 0 is not a thread count; give 1 to 256"},
        BadRequest{"ThreadsNotANumber",
                   {"export", "{clip}", "-o", "{dir}/out", "--threads", "four"},
                   2,
                   "--threads: four is not a whole number; give 1 to 256"},
        BadRequest{"FrameRateNotANumber",
                   {"export", "{clip}", "-o", "{dir}/out", "-r", "23.976"},
                   2,
                   "--frame-rate: 23.976 is not a whole number; give 24, 25, 30, 48, 50 or 60"},
        BadRequest{"PartsNotANumber",
                   {"farm", "slurm", "{clip}", "-o", "{dir}/out", "--parts", "many"},
                   2,
                   "--parts: many is not a whole number; give 1 to 100000"},
        BadRequest{"NoParts",
                   {"farm", "slurm", "{clip}", "-o", "{dir}/out", "--parts", "0"},
                   2,
                   "--parts: 0 is not a number of parts; give 1 to 100000"},
        // As export --part refuses a part of no frames, on every node.
        BadRequest{"MoreFarmPartsThanFrames",
                   {"farm", "slurm", "{clip}", "-o", "{dir}/out", "--parts", "100"},
                   1,
                   "the range holds 24 frames, fewer than the 100 parts asked for"},
        BadRequest{"MoreFarmPartsThanFramesInADryRun",
                   {"farm", "slurm", "{clip}", "-o", "{dir}/out", "--parts", "25", "--dry-run"},
                   1,
                   "the range holds 24 frames, fewer than the 25 parts asked for"},
        BadRequest{"NothingToExport",
                   {"export", "{clip}", "-o", "{dir}/out", "--no-video", "--sound", "none"},
                   1,
                   "nothing to export"},
        BadRequest{"OutputParentMissing",
                   {"export", "{clip}", "-o", "{dir}/missing/out"},
                   1,
                   "the parent directory of {dir}/missing/out does not exist"},
        BadRequest{"OutputIsAFile", {"export", "{clip}", "-o", "{clip}"}, 1, "{clip} exists and is not a directory"},
        BadRequest{"OutputThroughAFile",
                   {"export", "{clip}", "-o", "{clip}/out"},
                   1,
                   "the output path {clip}/out leads through {clip}, which is not a directory"},
        BadRequest{"OutputNotUtf8",
                   {"export", "{clip}", "-o", "{dir}/caf\xE9"},
                   1,
                   "the output path {dir}/caf\\xE9 is not valid UTF-8"},
        BadRequest{
            "InputNotUtf8", {"export", "{dir}/caf\xE9.mp4", "-o", "{dir}/out"}, 1, "{dir}/caf\\xE9.mp4 does not exist"},
        BadRequest{"SequenceRateOfAVideoFile",
                   {"export", "{clip}", "-o", "{dir}/out", "--sequence-rate", "25"},
                   1,
                   "--sequence-rate is for image sequences such as frames/%06d.png, and {clip} is not one"},
        BadRequest{"FrameMappingOfImages",
                   {"export", "{images}", "-o", "{dir}/out", "--frame-mapping", "frames"},
                   1,
                   "--frame-mapping is for video files, and {images} is read as images"},
        BadRequest{"FramesMappedWithoutFrames",
                   {"export", "{sound}", "-o", "{dir}/out", "--no-video", "--frame-mapping", "frames"},
                   1,
                   "{sound} has no video stream: --frame-mapping frames maps the input's frames one to one"},
        BadRequest{"UnknownFrameMapping",
                   {"export", "{clip}", "-o", "{dir}/out", "--frame-mapping", "speed"},
                   2,
                   "--frame-mapping: speed not in {frames,time}"},
        BadRequest{"BadSequenceRate",
                   {"export", "{clip}", "-o", "{dir}/out", "--sequence-rate", "0"},
                   2,
                   "\"0\" is not a rate such as 24, 23.976 or 24000/1001 images per second"},
        BadRequest{
            "UnwritableDirectory", {"export", "{clip}", "-o", "{readonly}/out"}, 1, "cannot write in {readonly}"},
        BadRequest{"UnknownContainer",
                   {"export", "{clip}", "-o", "{dir}/out", "--container", "wide"},
                   2,
                   "--container: wide not in {full,scope,flat}"},
        BadRequest{"UnknownSound", {"export", "{clip}", "-o", "{dir}/out", "--sound", "9.1"}, 2, "--sound: 9.1 not in"},
        BadRequest{"UnknownFrameRate",
                   {"export", "{clip}", "-o", "{dir}/out", "--frame-rate", "29"},
                   2,
                   "--frame-rate: 29 is not an allowed frame rate; give 24, 25, 30, 48, 50 or 60"},
        BadRequest{"UnknownStandard",
                   {"export", "{clip}", "-o", "{dir}/out", "--standard", "dci"},
                   2,
                   "--standard: dci not in {interop,smpte}"},
        BadRequest{"InteropAtASmpteRate",
                   {"export", "{clip}", "-o", "{dir}/out", "-r", "48"},
                   1,
                   "-r 48 needs --standard smpte: Interop packages play at 24 or 25 fps"},
        BadRequest{"FourKAtFortyEight",
                   {"export", "{clip}", "-o", "{dir}/out", "--standard", "smpte", "--resolution", "4k", "-r", "48"},
                   1,
                   "SMPTE packages play 4K at 24, 25 or 30 fps, not 48"},
        BadRequest{"SevenOneInInterop",
                   {"export", "{clip}", "-o", "{dir}/out", "--sound", "7.1"},
                   1,
                   "--sound 7.1 needs --standard smpte"},
        BadRequest{"UnknownKind",
                   {"export", "{clip}", "-o", "{dir}/out", "--kind", "movie"},
                   2,
                   "--kind: movie not in {feature,trailer,teaser,short,test,advertisement,rating,transitional,psa,"
                   "policy}"},
        BadRequest{"MarkerWithoutItsTime",
                   {"export", "{clip}", "-o", "{dir}/out", "--marker", "FFEC"},
                   2,
                   "\"FFEC\" is not NAME=TIME"},
        BadRequest{"MarkerAtNoTime",
                   {"export", "{clip}", "-o", "{dir}/out", "--marker", "FFEC=1:30"},
                   2,
                   "\"FFEC=1:30\" is not NAME=TIME"},
        BadRequest{"MarkerTheStandardDoesNotName",
                   {"export", "{clip}", "-o", "{dir}/out", "--marker", "FFXX=0.5"},
                   1,
                   "--marker FFXX is not a marker the standard names (FFOC, LFOC, FFTC, LFTC, FFOI, LFOI, FFEC, LFEC, "
                   "FFMC, LFMC, FFOB, LFOB, FFDC, LFDC)"},
        BadRequest{"MarkerGivenTwice",
                   {"export", "{clip}", "-o", "{dir}/out", "--marker", "FFEC=0.1", "--marker", "FFEC=0.2"},
                   1,
                   "--marker FFEC is given twice"},
        BadRequest{"LastBeforeFirst",
                   {"export", "{clip}", "-o", "{dir}/out", "--marker", "LFEC=0.2", "--marker", "FFEC=0.5"},
                   1,
                   "--marker LFEC comes before FFEC"},
        BadRequest{"MarkerAfterTheRange",
                   {"export", "{clip}", "-o", "{dir}/out", "--duration", "0.5", "--marker", "FFEC=0.75"},
                   1,
                   "--marker FFEC at 00:00:00.750 lies outside the range, from 00:00:00.000 to 00:00:00.500"},
        BadRequest{"MarkerBeforeTheRange",
                   {"export", "{clip}", "-o", "{dir}/out", "--start", "0.5", "--marker", "FFOC=0.25"},
                   1,
                   "--marker FFOC at 00:00:00.250 lies outside the range, from 00:00:00.500 to 00:00:01.000"},
        BadRequest{"AudioLanguageNotATag",
                   {"export", "{clip}", "-o", "{dir}/out", "--audio-language", "english!"},
                   2,
                   "\"english!\" is not an RFC 5646 language tag"},
        BadRequest{"NamingFieldWithoutTheConvention",
                   {"export", "{clip}", "-o", "{dir}/out", "--studio", "VT"},
                   2,
                   "--studio requires --isdcf"},
        BadRequest{"NamingFieldWithItsSeparator",
                   {"export", "{clip}", "-o", "{dir}/out", "--isdcf", "--studio", "V_T"},
                   2,
                   "\"V_T\" is not a field of the naming convention"},
        BadRequest{"UnknownLanguage", {"settings", "--language", "german"}, 2, "\"german\" is not a language code"},
        BadRequest{"BadTime",
                   {"export", "{clip}", "-o", "{dir}/out", "--start", "1:30"},
                   2,
                   "\"1:30\" is not a time in seconds or HH:MM:SS[.fff]"},
        BadRequest{"StartAfterTheEnd",
                   {"export", "{clip}", "-o", "{dir}/out", "--start", "5"},
                   1,
                   "--start 00:00:05.000 is not before the end of {clip} at 00:00:01.000"},
        BadRequest{"RangeBeyondTheEnd",
                   {"export", "{clip}", "-o", "{dir}/out", "--start", "00:00:00.500", "--duration", "1"},
                   1,
                   "the range ends at 00:00:01.500, after the end of {clip} at 00:00:01.000"},
        BadRequest{"RangeOfNoWholeFrame",
                   {"export", "{clip}", "-o", "{dir}/out", "--duration", "0.02"},
                   1,
                   "the range holds no whole frame at 24 fps"},
        BadRequest{"StillWithoutDuration",
                   {"export", "{still}", "-o", "{dir}/out"},
                   1,
                   "{still} is a still picture: give --duration"},
        BadRequest{"MissingPlugin",
                   {"export", "{clip}", "-o", "{dir}/out", "--plugin", "{dir}/none.so"},
                   1,
                   "cannot load plug-in {dir}/none.so"},
        BadRequest{"MissingOption", {"export", "{clip}"}, 2, "--output is required"}),
    [](const testing::TestParamInfo<BadRequest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
