// SPDX-License-Identifier: MIT
// vantrel-dcp export --burn-subtitles: the cue's text drawn into the pictures where it puts it, and
// only while it shows; ffmpeg decodes the package's frames, compared with the same export without.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1998;  // Flat
constexpr int kHeight = 1080;

// Frame `frame` of the package's picture track as 8-bit grey, row by row from the top.
std::vector<std::uint8_t> GreyFrame(const fs::path& package, int frame, const TempDirectory& scratch) {
    const std::vector<fs::path> video = FilesLike(package, "", "_video.mxf");
    if (video.size() != 1) {
        ADD_FAILURE() << "no picture track file in " << package;
        return {};
    }
    const fs::path raw = scratch / ("frame" + std::to_string(frame) + ".gray");
    Ffmpeg({"-i", video[0].string(), "-vf", "select=eq(n\\," + std::to_string(frame) + ")", "-frames:v", "1", "-f",
            "rawvideo", "-pix_fmt", "gray", raw.string()});
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::uint8_t> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    return pixels;
}

// Pixels brighter than the black background within rows [top, bottom).
int BrightPixels(const std::vector<std::uint8_t>& pixels, int top, int bottom) {
    int count = 0;
    for (int row = top; row < bottom && !pixels.empty(); ++row) {
        for (int column = 0; column < kWidth; ++column) {
            count += pixels[static_cast<std::size_t>(row) * kWidth + column] > 96 ? 1 : 0;
        }
    }
    return count;
}

TEST(CliBurnInTest, DrawsTheCueWhereAndWhileItShows) {
    TempDirectory dir;
    Ffmpeg(
        {"-f", "lavfi", "-i", "color=c=black:s=640x360:r=24", "-t", "2", "-c:v", "ffv1", (dir / "black.mkv").string()});
    std::ofstream(dir / "cues.srt") << "1\n00:00:00,500 --> 00:00:01,500\nBURNED IN\n\n"
                                    << "2\n00:00:01,500 --> 00:00:01,700\n{\\an8}UP HERE\n\n";
    ASSERT_FALSE(testing::Test::HasFailure());
    for (const bool burn : {true, false}) {
        std::vector<std::string> arguments = {"export",  (dir / "black.mkv").string(),
                                              "-o",      (dir / (burn ? "Burned" : "Plain")).string(),
                                              "--sound", "none"};
        if (burn) {
            arguments.insert(arguments.end(), {"--subtitles", (dir / "cues.srt").string(), "--burn-subtitles"});
        }
        const ProcessResult result = RunCli(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    // Burned in, the package has no subtitle track.
    EXPECT_TRUE(FilesLike(dir / "Burned", "", "_sub.xml").empty());

    const std::vector<std::uint8_t> burned = GreyFrame(dir / "Burned", 24, dir);  // 1 s: the first cue
    const std::vector<std::uint8_t> plain = GreyFrame(dir / "Plain", 24, dir);
    const std::vector<std::uint8_t> later = GreyFrame(dir / "Burned", 46, dir);  // 1.92 s: no cue
    const std::vector<std::uint8_t> top = GreyFrame(dir / "Burned", 38, dir);    // 1.58 s: the second, on top
    const int lowestFifth = kHeight * 4 / 5;
    EXPECT_GT(BrightPixels(burned, lowestFifth, kHeight), 500) << "no text at the bottom while the cue shows";
    EXPECT_EQ(BrightPixels(burned, 0, lowestFifth), 0) << "text elsewhere";
    EXPECT_EQ(BrightPixels(plain, 0, kHeight), 0);
    EXPECT_EQ(BrightPixels(later, 0, kHeight), 0) << "text after the cues";
    EXPECT_GT(BrightPixels(top, 0, kHeight / 5), 500) << "no text at the top while the second cue shows";
    EXPECT_EQ(BrightPixels(top, kHeight / 5, kHeight), 0);
}

TEST(CliBurnInTest, NeedsPictures) {
    TempDirectory dir;
    std::ofstream(dir / "cues.srt") << "1\n00:00:00,500 --> 00:00:01,500\nText\n\n";
    Ffmpeg({"-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "1", (dir / "tone.wav").string()});
    const ProcessResult result = RunCli({"export", (dir / "tone.wav").string(), "-o", (dir / "Out").string(),
                                         "--no-video", "--subtitles", (dir / "cues.srt").string(), "--burn-subtitles"});
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.err, testing::HasSubstr("--no-video exports none"));
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
