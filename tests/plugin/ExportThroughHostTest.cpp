/*
 * Exports short clips through the built plug-in's entry point and checks the resulting package on
 * disk with outside programs. Each test loads the library, takes a session from Startup to
 * EndInstance while changing parameters in the host, then finds the track files by name and has
 * ffmpeg or ffprobe read them. The expected sound is computed from the host's own tones, so it can
 * be compared byte for byte. The Flat cases also need the shared package checker and are skipped
 * without it; the SMPTE test does not use it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host/ToneSource.h"
#include "support/ChildProcess.h"

namespace vantrel::plugin::testing {
namespace {

namespace fs = std::filesystem;

// One Flat export. The name goes into both the scratch directory and the test's own name, so it
// has to be unique and made of plain letters and digits.
struct ExportCase {
    const char* name;
    std::int32_t framesPerSecond;
    std::int32_t channelType;
};

// Runs a program and gives back its exit status and everything it printed.
std::pair<int, std::string> RunAndSay(const std::vector<std::string>& arguments) {
    // Standard error is appended to standard output, so a caller that compares the text exactly
    // also fails on a stray warning, and a failure message shows both.
    const testsupport::ProcessResult result = testsupport::RunProgram(arguments);
    return {result.status, result.out + result.err};
}

// Loads the built plug-in as a host does and exports 2 s of a Flat sequence through its entry point.
class ExportThroughHostTest : public ::testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override {
        _checker = fs::path(VANTREL_SHARED_DIR) / "tools" / "check-package";
        // The skip returns from SetUp before _directory is set. gtest then passes over the test
        // body but still calls TearDown, which is why that one checks for an empty path.
        if (!fs::exists(_checker)) {
            GTEST_SKIP() << "no package checker at " << _checker << " (the shared folder is absent)";
        }
        // Unique per process: other builds may run the same test at the same time.
        _directory =
            fs::temp_directory_path() / ("vantrel-plugin-export-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // Process ids come round again, so leftovers of an earlier run are cleared first;
        // remove_all accepts a path that does not exist.
        fs::remove_all(_directory);
        fs::create_directories(_directory);
    }

    void TearDown() override {
        if (!_directory.empty()) {
            fs::remove_all(_directory);
        }
    }

    fs::path _checker;
    fs::path _directory;
};

TEST_P(ExportThroughHostTest, PackageValidates) {
    const fs::path package = _directory / "Trailer 2.dcp";
    // Declared before the host and the session, so it is destroyed after both of them.
    hosting::PluginLibrary library(VANTREL_PLUGIN_PATH);
    hosting::Host host;
    host.Output().SetPath(package.u16string());
    const host_api::HostTime ticksPerSecond = host.Clock().TicksPerSecond();
    {
        // The inner block ends the session before the suites and memory blocks are counted below.
        hosting::ExporterSession session(library.EntryPoint(), host);
        ASSERT_EQ(session.Startup().result, 0);
        ASSERT_EQ(session.BeginInstance(), 0);
        ASSERT_EQ(session.GenerateDefaultParams(), 0);
        ASSERT_EQ(session.PostProcessParams(), 0);
        host.Params().SetPair("Container", 1998, 1080);
        // The plug-in answers the new container with a request for a full rebuild, so the
        // parameters are post-processed a second time before the export.
        ASSERT_TRUE(session.ParamChanged("Container").rebuildAll);
        ASSERT_EQ(session.PostProcessParams(), 0);
        // The rate is held as the length of one frame in ticks: 24 fps is a twenty-fourth of
        // ticksPerSecond.
        host.Params().SetTicks("YMOXVideoFPS", ticksPerSecond / GetParam().framesPerSecond);
        host.Params().SetInt("YMOXAudioNumChannels", GetParam().channelType);

        EXPECT_EQ(session.Export(true, true, 0, 2 * ticksPerSecond), 0);
        EXPECT_EQ(session.EndInstance(), 0);
    }
    EXPECT_TRUE(host.Suites().AllReleased());
    EXPECT_EQ(host.Memory().OutstandingBlocks(), 0u);

    const auto [status, report] = RunAndSay({_checker.string(), package.string()});
    EXPECT_EQ(status, 0) << report;

    // The playlist states both track files at two seconds' worth of frames.
    std::string playlist;
    for (const fs::directory_entry& entry : fs::directory_iterator(package)) {
        // With position 0, rfind can match only at the start of the name, which makes this a
        // prefix test. If no file matches, playlist stays empty and the assertion on the duration
        // fails.
        if (entry.path().filename().string().rfind("CPL_", 0) == 0) {
            std::ostringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            playlist = text.str();
        }
    }
    // That is 48 frames in the 24 fps case and 50 in the 25 fps case.
    const std::string duration =
        "<IntrinsicDuration>" + std::to_string(2 * GetParam().framesPerSecond) + "</IntrinsicDuration>";
    const std::size_t first = playlist.find(duration);
    ASSERT_NE(first, std::string::npos) << playlist;
    // Searching on from one character past the first hit makes sure that a second, separate
    // element is found.
    EXPECT_NE(playlist.find(duration, first + 1), std::string::npos) << playlist;

    fs::path picture;
    fs::path sound;
    for (const fs::directory_entry& entry : fs::directory_iterator(package)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("_video.mxf")) {
            picture = entry.path();
        } else if (name.ends_with("_audio.mxf")) {
            sound = entry.path();
        }
    }
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(sound.empty());

    // ffmpeg decodes every picture frame.
    const auto [decoded, frames] =
        RunAndSay({"ffmpeg", "-nostdin", "-v", "error", "-i", picture.string(), "-f", "framecrc", "-"});
    ASSERT_EQ(decoded, 0) << frames;
    std::size_t frameLines = 0;
    // The framecrc output has header lines starting with # and then one line per frame starting
    // with the stream index, so each frame of stream 0 follows a line break, the first one
    // included.
    for (std::size_t at = frames.find("\n0,"); at != std::string::npos; at = frames.find("\n0,", at + 1)) {
        ++frameLines;
    }
    EXPECT_EQ(frameLines, static_cast<std::size_t>(2 * GetParam().framesPerSecond));

    // The sound ffmpeg extracts is the host's 24-bit conversion of its tones, sample for sample,
    // channel by channel.
    const fs::path extracted = _directory / "sound.raw";
    const auto [extractedStatus, said] = RunAndSay({"ffmpeg", "-nostdin", "-v", "error", "-i", sound.string(), "-f",
                                                    "s24le", "-c:a", "pcm_s24le", extracted.string()});
    ASSERT_EQ(extractedStatus, 0) << said;
    std::ifstream raw(extracted, std::ios::binary);
    // Stream-buffer iterators take the bytes as they are; formatted reading would drop those that
    // look like white space.
    const std::vector<std::uint8_t> samples((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    const std::int32_t channels = GetParam().channelType == host_api::kChannelType51 ? 6 : 2;
    // Two seconds are 96000 samples per channel at 3 bytes each: 576000 bytes in stereo, 1728000
    // in 5.1. Comparing inside EXPECT_TRUE keeps a mismatch from printing both buffers.
    EXPECT_TRUE(samples == hosting::ToneSource::ExpectedPcm24(0, 2 * 48000, channels))
        << "extracted " << samples.size() << " bytes";
}

// The built plug-in, loaded as a host does, set to SMPTE at 48 fps with 7.1 through its dialog: the picture track
// holds every frame at that rate, the sound track the host's eight tones in the host's order.
TEST(SmpteThroughHostTest, SevenOneAtFortyEight) {
    const fs::path directory = fs::temp_directory_path() / ("vantrel-plugin-smpte-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path package = directory / "Scope 48";
    hosting::PluginLibrary library(VANTREL_PLUGIN_PATH);
    hosting::Host host;
    host.Output().SetPath(package.u16string());
    const host_api::HostTime ticksPerSecond = host.Clock().TicksPerSecond();
    {
        hosting::ExporterSession session(library.EntryPoint(), host);
        ASSERT_EQ(session.Startup().result, 0);
        ASSERT_EQ(session.BeginInstance(), 0);
        ASSERT_EQ(session.GenerateDefaultParams(), 0);
        ASSERT_EQ(session.PostProcessParams(), 0);
        host.Params().SetInt("Standard", 1);
        ASSERT_TRUE(session.ParamChanged("Standard").rebuildAll);
        ASSERT_EQ(session.PostProcessParams(), 0);
        host.Params().SetPair("Container", 2048, 858);
        ASSERT_TRUE(session.ParamChanged("Container").rebuildAll);
        // No ParamChanged follows these two; the summary and the export work from the values now
        // in the host.
        host.Params().SetTicks("YMOXVideoFPS", ticksPerSecond / 48);
        host.Params().SetInt("YMOXAudioNumChannels", host_api::kChannelType71);
        // Asked before the export, so a setting that did not take hold shows up here and not only
        // in the finished files.
        EXPECT_EQ(session.GetParamSummary().video, u"2048x858 (1.0), 48.0 fps, Progressive, 2K, SMPTE");
        EXPECT_EQ(session.Export(true, true, 0, ticksPerSecond), 0);
        EXPECT_EQ(session.EndInstance(), 0);
    }
    fs::path picture;
    fs::path sound;
    for (const fs::directory_entry& entry : fs::directory_iterator(package)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("_video.mxf")) {
            picture = entry.path();
        } else if (name.ends_with("_audio.mxf")) {
            sound = entry.path();
        }
    }
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(sound.empty());
    const auto [probed, frames] =
        RunAndSay({"ffprobe", "-v", "error", "-count_packets", "-show_entries", "stream=nb_read_packets,r_frame_rate",
                   "-of", "csv=p=0", picture.string()});
    ASSERT_EQ(probed, 0) << frames;
    // ffprobe prints the fields in its own order, not the requested one: frame rate first, then
    // packet count. One second at 48 fps gives 48 packets, one per frame.
    EXPECT_EQ(frames, "48/1,48\n");
    const fs::path extracted = directory / "sound.raw";
    const auto [extractedStatus, said] = RunAndSay({"ffmpeg", "-nostdin", "-v", "error", "-i", sound.string(), "-f",
                                                    "s24le", "-c:a", "pcm_s24le", extracted.string()});
    ASSERT_EQ(extractedStatus, 0) << said;
    std::ifstream raw(extracted, std::ios::binary);
    const std::vector<std::uint8_t> samples((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // One second of 8 channels at 3 bytes per sample is 1152000 bytes.
    EXPECT_TRUE(samples == hosting::ToneSource::ExpectedPcm24(0, 48000, 8))
        << "extracted " << samples.size() << " bytes";
    fs::remove_all(directory);
}

// The lambda makes the case name the end of the test name, as in PackageValidates/Flat24Stereo, in
// place of a running number.
INSTANTIATE_TEST_SUITE_P(Exports, ExportThroughHostTest,
                         ::testing::Values(ExportCase{"Flat24Stereo", 24, host_api::kChannelTypeStereo},
                                           ExportCase{"Flat25FiveOne", 25, host_api::kChannelType51}),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel::plugin::testing
