// SPDX-License-Identifier: MIT
// Inputs that need more than decoding, exported by vantrel-dcp and read back by ffmpeg: pictures to
// be turned upright, interlaced pictures, image sequences numbered late, files cut short, videos of
// one frame.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "host/media/MediaFrameSource.h"
#include "host/media/PictureScaler.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr int kFlatWidth = 1998;
constexpr int kFlatHeight = 1080;

// A picture as 8-bit grey, as ffmpeg decodes and converts it.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    double Mean(int left, int top, int right, int bottom) const {
        double sum = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                sum += At(x, y);
            }
        }
        return sum / (double(right - left) * (bottom - top));
    }
};

// Frame `frame` of `file` as ffmpeg shows it (turned as the file asks, for a video), through a PGM
// file, whose header gives the size.
GreyPicture DecodeGrey(const std::filesystem::path& file, int frame, const TempDirectory& dir) {
    const std::filesystem::path pgm = dir / "decoded.pgm";
    Ffmpeg({"-i", file.string(), "-vf", "select=eq(n\\," + std::to_string(frame) + ")", "-frames:v", "1", "-pix_fmt",
            "gray", "-c:v", "pgm", "-f", "image2", pgm.string()});
    GreyPicture picture;
    const std::string bytes = ReadText(pgm);
    std::size_t at = 2;           // past "P5"
    std::array<int, 3> header{};  // width, height, maximum
    for (int& value : header) {
        at = bytes.find_first_of("0123456789", at);
        if (at == std::string::npos) {
            return picture;
        }
        value = std::atoi(bytes.c_str() + at);
        at = bytes.find_first_not_of("0123456789", at);
    }
    const std::string data = bytes.substr(at + 1);
    if (data.size() != static_cast<std::size_t>(header[0]) * header[1]) {
        return picture;
    }
    picture.width = header[0];
    picture.height = header[1];
    picture.pixels.assign(data.begin(), data.end());
    return picture;
}

std::filesystem::path OnlyPictureTrack(const std::filesystem::path& package) {
    const auto pictures = FilesLike(package, package.filename().string() + "_", "_video.mxf");
    return pictures.size() == 1 ? pictures[0] : package / "no single picture track";
}

// ---------------------------------------------------------------------------------------------
// Turned pictures: a bright mark in the top left corner of the stored picture lands in the corner
// the file asks for.

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The corner of `rect` in `picture` with the brightest quarter.
Corner BrightestCorner(const GreyPicture& picture, const media::PictureRect& rect) {
    const int midX = rect.x + rect.width / 2, midY = rect.y + rect.height / 2;
    const std::array<double, 4> means{picture.Mean(rect.x, rect.y, midX, midY),
                                      picture.Mean(midX, rect.y, rect.x + rect.width, midY),
                                      picture.Mean(rect.x, midY, midX, rect.y + rect.height),
                                      picture.Mean(midX, midY, rect.x + rect.width, rect.y + rect.height)};
    return static_cast<Corner>(std::max_element(means.begin(), means.end()) - means.begin());
}

constexpr int kStoredWidth = 320;
constexpr int kStoredHeight = 180;

struct TurnCase {
    const char* name;
    std::vector<std::string> marking;  // ffmpeg's options that mark the copy of the stored clip
    const char* file;
    const char* summary;
    Corner corner;
    bool portrait;
    media::AspectRatio storedAspect;
    bool ffmpegTurnsIt;  // ffmpeg itself shows the clip as the file asks (it reads no rotate tag)
};

class TurnedPicturesTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPicturesTest, LandTheMarkedCornerWhereTheFileAsks) {
    const TurnCase& c = GetParam();
    TempDirectory dir;
    const std::string aspect = std::to_string(c.storedAspect.num) + "/" + std::to_string(c.storedAspect.den);
    Ffmpeg({"-f", "lavfi", "-i",
            "color=gray:s=" + std::to_string(kStoredWidth) + "x" + std::to_string(kStoredHeight) +
                ":r=24:d=0.25,drawbox=x=0:y=0:w=80:h=45:color=white:t=fill,setsar=" + aspect,
            "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p", (dir / "stored.mp4").string()});
    std::vector<std::string> copy{"-i", (dir / "stored.mp4").string(), "-c", "copy"};
    copy.insert(copy.end(), c.marking.begin(), c.marking.end());
    const std::filesystem::path input = dir / c.file;
    copy.push_back(input.string());
    Ffmpeg(copy);
    ASSERT_FALSE(HasFailure());

    const int shownWidth = c.portrait ? kStoredHeight : kStoredWidth;
    const int shownHeight = c.portrait ? kStoredWidth : kStoredHeight;
    if (c.ffmpegTurnsIt) {
        const GreyPicture shown = DecodeGrey(input, 0, dir);
        ASSERT_EQ(shown.width, shownWidth);
        ASSERT_EQ(shown.height, shownHeight);
        ASSERT_EQ(BrightestCorner(shown, {0, 0, shown.width, shown.height}), c.corner) << "as ffmpeg shows it";
    }

    const std::filesystem::path package = dir / "turned";
    const ProcessResult result =
        RunCli({"export", input.string(), "-o", package.string(), "--duration", "0.042", "--sound", "none"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr(std::string("\n  pictures: ") + c.summary + ", as the file asks\n"));
    const GreyPicture frame = DecodeGrey(OnlyPictureTrack(package), 0, dir);
    ASSERT_EQ(frame.width, kFlatWidth);
    const media::AspectRatio shownAspect =
        c.portrait ? media::AspectRatio{c.storedAspect.den, c.storedAspect.num} : c.storedAspect;
    const media::PictureRect rect =
        media::FitPicture(shownWidth, shownHeight, shownAspect, kFlatWidth, kFlatHeight, {1, 1});
    EXPECT_EQ(BrightestCorner(frame, rect), c.corner);
    // The picture's shape: bars beside it, the picture within its rectangle.
    EXPECT_LT(frame.Mean(rect.x - 12, 500, rect.x - 4, 580), 10) << "the bar left of the picture";
    EXPECT_GT(frame.Mean(rect.x + 4, 500, rect.x + 12, 580), 60) << "the picture's left edge";
    EXPECT_GT(frame.Mean(rect.x + rect.width - 12, 500, rect.x + rect.width - 4, 580), 60)
        << "the picture's right edge";
    EXPECT_LT(frame.Mean(rect.x + rect.width + 4, 500, rect.x + rect.width + 12, 580), 10)
        << "the bar right of the picture";
}

// FFmpeg 5.1 stores "-metadata:s:v rotate=N" as a display matrix that turns the picture N degrees
// counter-clockwise. The H.264 display orientation message carries flips as well.
INSTANTIATE_TEST_SUITE_P(
    Matrices, TurnedPicturesTest,
    testing::Values(TurnCase{"MatrixQuarterTurn",
                             {"-metadata:s:v:0", "rotate=90"},
                             "quarter.mp4",
                             "turned 90 degrees counter-clockwise",
                             Corner::BottomLeft,
                             true,
                             {1, 1},
                             true},
                    TurnCase{"MatrixHalfTurn",
                             {"-metadata:s:v:0", "rotate=180"},
                             "half.mov",
                             "turned 180 degrees",
                             Corner::BottomRight,
                             false,
                             {1, 1},
                             true},
                    TurnCase{"MatrixThreeQuarterTurn",
                             {"-metadata:s:v:0", "rotate=270"},
                             "three.mp4",
                             "turned 90 degrees clockwise",
                             Corner::TopRight,
                             true,
                             {1, 1},
                             true},
                    TurnCase{"AnamorphicQuarterTurn",
                             {"-metadata:s:v:0", "rotate=270"},
                             "anamorphic.mp4",
                             "turned 90 degrees clockwise",
                             Corner::TopRight,
                             true,
                             {2, 1},
                             true},
                    TurnCase{"PictureMatrixMirrored",
                             {"-bsf:v", "h264_metadata=display_orientation=insert:flip=horizontal"},
                             "mirrored.mp4",
                             "flipped left to right",
                             Corner::TopRight,
                             false,
                             {1, 1},
                             true},
                    TurnCase{"PictureMatrixFlippedTopToBottom",
                             {"-bsf:v", "h264_metadata=display_orientation=insert:flip=vertical"},
                             "flipped.mp4",
                             "flipped top to bottom",
                             Corner::BottomLeft,
                             false,
                             {1, 1},
                             true},
                    TurnCase{"PictureMatrixMirroredAndTurned",
                             {"-bsf:v", "h264_metadata=display_orientation=insert:rotate=90:flip=horizontal"},
                             "transposed.mp4",
                             "flipped left to right and turned 90 degrees counter-clockwise",
                             Corner::TopLeft,
                             true,
                             {1, 1},
                             true},
                    // The tag of old: degrees clockwise, in a container without a display matrix.
                    TurnCase{"RotateTagInMatroska",
                             {"-metadata:s:v:0", "ROTATE=90"},
                             "tagged.mkv",
                             "turned 90 degrees clockwise",
                             Corner::TopRight,
                             true,
                             {1, 1},
                             false}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(TurnErrorTest, AnOddAngleFailsNamingIt) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "color=gray:s=64x32:r=24:d=0.1", "-metadata:s:v:0", "ROTATE=45", "-c:v", "ffv1",
            (dir / "odd.mkv").string()});
    ASSERT_FALSE(HasFailure());
    const ProcessResult result = RunCli({"export", (dir / "odd.mkv").string(), "-o", (dir / "odd").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "vantrel-dcp: error: " + (dir / "odd.mkv").string() +
                  " asks for its pictures to be turned \"45\" degrees: only quarter turns can be honoured\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "odd"));
}

// ---------------------------------------------------------------------------------------------
// Interlaced pictures: a white bar moves 64 pixels from field to field, so that woven fields comb
// its edges and a deinterlaced frame has none.

// Points where the picture zigzags from row to row: above and below both differ strongly and in
// the same direction. Woven fields of the moving bar give some 130 000 of them (128 columns).
long Zigzags(const GreyPicture& picture) {
    long count = 0;
    for (int y = 1; y + 1 < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int up = picture.At(x, y) - picture.At(x, y - 1);
            const int down = picture.At(x, y) - picture.At(x, y + 1);
            count += (up > 40 && down > 40) || (up < -40 && down < -40);
        }
    }
    return count;
}

// 1920 × 1080 at 25 frames of two fields each, the top field first; every frame woven.
constexpr const char* kInterlacedBar =
    "color=black:s=1920x1080:r=50:d=0.24[background];color=white:s=96x1080:r=50[bar];"
    "[background][bar]overlay=x=200+64*n:y=0:shortest=1,format=yuv420p,tinterlace=interleave_top,setfield=tff";

struct InterlaceCase {
    const char* name;
    std::vector<std::string> encoding;
    const char* file;
    std::vector<std::string> options;
    const char* summary;  // the pictures' line; empty: none
    bool combed;          // the fields stay woven
};

class InterlacedPicturesTest : public testing::TestWithParam<InterlaceCase> {};

TEST_P(InterlacedPicturesTest, AreDeinterlacedWhenTheFileSaysSoOrAsAsked) {
    const InterlaceCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> arguments{"-f", "lavfi", "-i", kInterlacedBar};
    arguments.insert(arguments.end(), c.encoding.begin(), c.encoding.end());
    const std::filesystem::path input = dir / c.file;
    arguments.push_back(input.string());
    Ffmpeg(arguments);
    ASSERT_FALSE(HasFailure());

    const std::filesystem::path package = dir / "fields";
    std::vector<std::string> exportArguments{"export", input.string(), "-o",   package.string(), "-r",
                                             "25",     "--duration",   "0.12", "--sound",        "none"};
    exportArguments.insert(exportArguments.end(), c.options.begin(), c.options.end());
    const ProcessResult result = RunCli(exportArguments);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    if (*c.summary) {
        EXPECT_THAT(result.out, HasSubstr(std::string("\n  pictures: ") + c.summary + "\n"));
    } else {
        EXPECT_THAT(result.out, Not(HasSubstr("pictures:")));
    }
    const std::filesystem::path track = OnlyPictureTrack(package);
    EXPECT_EQ(FfprobeFrames(track), 3) << "one frame of each frame";
    for (int frame = 0; frame < 3; ++frame) {
        const GreyPicture picture = DecodeGrey(track, frame, dir);
        ASSERT_EQ(picture.height, kFlatHeight);
        // Both fields of frame f hold the bar from x = 328 + 128 f to 359 + 128 f; the picture lies from x = 39.
        const int bar = 39 + 328 + 128 * frame;
        EXPECT_GT(picture.Mean(bar + 6, 100, bar + 26, 980), 200) << "the bar, frame " << frame;
        if (c.combed) {
            EXPECT_GT(Zigzags(picture), 50000) << "frame " << frame;
        } else {
            EXPECT_LT(Zigzags(picture), 100) << "frame " << frame;
        }
    }
}

const std::vector<std::string> kFfv1TopFirst{"-c:v", "ffv1", "-field_order", "tt"};
const std::vector<std::string> kInterlacedH264{"-c:v",   "libx264",     "-qp",       "0",
                                               "-flags", "+ildct+ilme", "-x264opts", "tff=1"};

INSTANTIATE_TEST_SUITE_P(
    Scans, InterlacedPicturesTest,
    testing::Values(
        InterlaceCase{"FieldOrderInMatroska", kFfv1TopFirst, "ffv1.mkv", {}, "deinterlaced, top field first", false},
        InterlaceCase{"InterlacedH264InMp4", kInterlacedH264, "h264.mp4", {}, "deinterlaced, top field first", false},
        // Matroska keeps no field order of H.264 here; FFmpeg's decoder marks each picture interlaced and,
        // for want of a timing message, bottom field first.
        InterlaceCase{
            "MarkedInThePicturesOnly", kInterlacedH264, "h264.mkv", {}, "deinterlaced, bottom field first", false},
        InterlaceCase{"Mpeg2TransportStream",
                      {"-c:v", "mpeg2video", "-q:v", "2", "-flags", "+ildct+ilme", "-top", "1"},
                      "mpeg2.ts",
                      {},
                      "deinterlaced, top field first",
                      false},
        InterlaceCase{"KeptWovenWhenAsked",
                      kFfv1TopFirst,
                      "ffv1.mkv",
                      {"--deinterlace", "off"},
                      "interlaced, top field first, and left so (--deinterlace off)",
                      true},
        InterlaceCase{"UnmarkedLeftAsTheyAre", {"-c:v", "ffv1"}, "unmarked.mkv", {}, "", true},
        InterlaceCase{"UnmarkedDeinterlacedWhenAsked",
                      {"-c:v", "ffv1"},
                      "unmarked.mkv",
                      {"--deinterlace", "on"},
                      "deinterlaced as asked, though the file says they are progressive",
                      false}),
    [](const testing::TestParamInfo<InterlaceCase>& info) { return std::string(info.param.name); });

// A frame read after a seek is the frame read on from the start, as a farm's part needs, though
// the deinterlacer makes each frame with the one before it: woven stripes that stay, and frame 124
// grey, change how frame 125 is deinterlaced. Images are sought exactly, to the frame asked for.
TEST(DeinterlacedSeekTest, AFrameAfterASeekIsTheFrameReadFromTheStart) {
    TempDirectory dir;
    Ffmpeg(
        {"-f", "lavfi", "-i",
         "color=black:s=320x180:r=50:d=6,format=gray,geq=lum='if(between(N\\,248\\,249)\\,128\\,if(mod(Y\\,2)\\,16\\,"
         "235))',tinterlace=interleave_top",
         (dir / "%04d.png").string()});
    ASSERT_FALSE(HasFailure());
    constexpr std::int64_t kTicksPerSecond = 254016000000;
    const auto render = [](media::MediaFrameSource& source, std::int64_t frame) {
        std::vector<std::uint8_t> pixels(320 * 180 * 4);
        source.Render(frame * (kTicksPerSecond / 25), kTicksPerSecond, 320, 180, pixels.data(), 320 * 4,
                      SampleDepth::Eight);
        return pixels;
    };
    const media::VideoOptions deinterlace{std::nullopt, media::Deinterlace::On};
    media::MediaFrameSource continuous(dir / "%04d.png", {25, 1}, deinterlace);
    for (std::int64_t frame = 0; frame < 125; ++frame) {
        render(continuous, frame);
    }
    const std::vector<std::uint8_t> expected = render(continuous, 125);
    ASSERT_FALSE(render(continuous, 126) == expected) << "frame 124 changes frame 125";
    media::MediaFrameSource sought(dir / "%04d.png", {25, 1}, deinterlace);
    EXPECT_TRUE(render(sought, 125) == expected) << "frame 125, 5 s in";
}

// ---------------------------------------------------------------------------------------------
// Image sequences numbered from 5 on, which FFmpeg does not look for by itself.

constexpr int kSequenceImages = 10;

struct SequenceStartCase {
    const char* name;
    const char* pattern;
    int firstNumber;                   // of the images written
    std::vector<std::string> decoys;   // files beside them that are not the sequence's
    std::vector<std::string> options;  // of the export
    int firstImage;                    // the image of the first frame, counted from the first written
};

class SequenceStartTest : public testing::TestWithParam<SequenceStartCase> {};

TEST_P(SequenceStartTest, ExportsFromTheFirstImageToTheLast) {
    const SequenceStartCase& c = GetParam();
    TempDirectory dir;
    std::filesystem::create_directory(dir / "frames");
    // Image k (from the first written) lights column k of ten.
    Ffmpeg({"-f", "lavfi", "-i", "color=black:s=320x32:r=24,format=gray,geq=lum='if(eq(floor(X/32)\\,N)\\,255\\,0)'",
            "-frames:v", std::to_string(kSequenceImages), "-start_number", std::to_string(c.firstNumber),
            (dir / "frames" / c.pattern).string()});
    ASSERT_FALSE(HasFailure());
    const std::vector<std::filesystem::path> images = FilesLike(dir / "frames", "", ".png");
    ASSERT_EQ(images.size(), std::size_t{kSequenceImages});
    for (const std::string& decoy : c.decoys) {
        std::filesystem::copy_file(images.front(), dir / "frames" / decoy);
    }
    const std::filesystem::path package = dir / "sequence";
    std::vector<std::string> arguments{"export", (dir / "frames" / c.pattern).string(), "-o", package.string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const int frames = kSequenceImages - c.firstImage;
    EXPECT_THAT(result.out, HasSubstr(std::to_string(frames) + " frames at 24 fps"));
    const std::filesystem::path track = OnlyPictureTrack(package);
    EXPECT_EQ(FfprobeFrames(track), frames);
    const media::PictureRect rect = media::FitPicture(320, 32, {1, 1}, kFlatWidth, kFlatHeight, {1, 1});
    for (const int frame : {0, frames - 1}) {
        const GreyPicture picture = DecodeGrey(track, frame, dir);
        ASSERT_EQ(picture.width, kFlatWidth);
        std::array<double, kSequenceImages> columns{};
        for (int column = 0; column < kSequenceImages; ++column) {
            const int x = rect.x + (2 * column + 1) * rect.width / 20;
            columns[static_cast<std::size_t>(column)] = picture.Mean(x - 4, 536, x + 4, 544);
        }
        EXPECT_EQ(std::max_element(columns.begin(), columns.end()) - columns.begin(), c.firstImage + frame)
            << "the image of frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, SequenceStartTest,
    testing::Values(
        SequenceStartCase{"FromSeven", "%04d.png", 7, {}, {}, 0},
        SequenceStartCase{"FromOneThousand", "%03d.png", 1000, {}, {}, 0},
        // "3.png" is not image 3 of %04d, nor are other names with numbers.
        SequenceStartCase{
            "BesideNamesThatAreNotImages", "%04d.png", 7, {"3.png", "0002.png.bak", "0001.jpg", "take0001.png"}, {}, 0},
        SequenceStartCase{"FromTheImageAskedFor", "%04d.png", 7, {}, {"--sequence-start", "9"}, 2}),
    [](const testing::TestParamInfo<SequenceStartCase>& info) { return std::string(info.param.name); });

TEST(SequenceStartErrorTest, AStartWithoutItsImageFailsNamingTheFile) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "color=gray:s=32x16:r=24", "-frames:v", "3", "-start_number", "7",
            (dir / "%04d.png").string()});
    ASSERT_FALSE(HasFailure());
    const ProcessResult result =
        RunCli({"export", (dir / "%04d.png").string(), "-o", (dir / "sequence").string(), "--sequence-start", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vantrel-dcp: error: the sequence " + (dir / "%04d.png").string() +
                              " has no image 3 to start from: " + (dir / "0003.png").string() + " does not exist\n");
    const ProcessResult notSequence = RunCli({"export", (dir / "0007.png").string(), "-o", (dir / "still").string(),
                                              "--duration", "1", "--sequence-start", "7"});
    EXPECT_EQ(notSequence.status, 1);
    EXPECT_THAT(notSequence.err, HasSubstr("--sequence-start is for image sequences such as frames/%06d.png"));
}

// ---------------------------------------------------------------------------------------------
// A Matroska file cut at half its bytes: its header promises 10 s, its data holds about 5.

// The time a message gives, HH:MM:SS.fff, in seconds.
double Seconds(const std::string& text) {
    return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 + std::stod(text.substr(6));
}

// The latest end of `stream`'s packets ("v" or "a") as ffprobe reads them, from the video's start.
double PacketsEnd(const std::filesystem::path& file, const char* stream) {
    const ProcessResult start = RunProgram({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                            "stream=start_time", "-of", "csv=p=0", file.string()});
    const ProcessResult packets = RunProgram({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                              "packet=pts_time,duration_time", "-of", "csv=p=0", file.string()});
    double end = 0;
    for (const std::string& line : Lines(packets.out)) {
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos) {
            end = std::max(end, std::stod(line.substr(0, comma)) + std::stod(line.substr(comma + 1)));
        }
    }
    return end - std::stod(start.out);
}

class CutShortTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        const std::filesystem::path whole = *media / "whole.mkv";
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=s=160x90:r=24:d=10", "-f", "lavfi", "-i", "sine=f=440:d=10", "-c:v",
                "libx264", "-c:a", "aac", "-shortest", whole.string()});
        const std::string bytes = ReadText(whole);
        std::ofstream(*media / "cut.mkv", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    }
    static void TearDownTestSuite() { media.reset(); }
    static std::unique_ptr<TempDirectory> media;
};

std::unique_ptr<TempDirectory> CutShortTest::media;

TEST_F(CutShortTest, FailsWithOneLineNamingWhereTheDataEndsAndWhatTheHeaderPromised) {
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path cut = *media / "cut.mkv";
    const double picturesEnd = PacketsEnd(cut, "v");
    const double soundEnd = PacketsEnd(cut, "a");
    ASSERT_LT(picturesEnd, 7.0) << "the cut file holds about half its pictures";
    const std::string times = "([0-9:.]{12})";
    struct Case {
        std::vector<std::string> options;
        std::string ends;  // a pattern for the streams named
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{}, "its pictures end at " + times + " and its sound at " + times, {picturesEnd, soundEnd}},
        {{"--sound", "none"}, "its pictures end at " + times, {picturesEnd}},
        {{"--no-video"}, "its sound ends at " + times, {soundEnd}},
        {{"--duration", "8"}, "its pictures end at " + times + " and its sound at " + times, {picturesEnd, soundEnd}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        TempDirectory dir;
        std::vector<std::string> arguments{"export", cut.string(), "-o", (dir / "cut").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 1);
        const std::string path = std::regex_replace(cut.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        const std::regex line("vantrel-dcp: error: " + path + " ends early, damaged or incomplete: " + c.ends +
                              ", but its header promises 00:00:10[.]000\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(result.err, match, line)) << result.err;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(Seconds(match[i + 1].str()), c.expected[i], 0.003) << "time " << i;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "cut")) << "nothing is left of the export";
    }
}

TEST_F(CutShortTest, ARangeWithinTheDataIsExported) {
    ASSERT_FALSE(HasFailure());
    TempDirectory dir;
    const ProcessResult result =
        RunCli({"export", (*media / "cut.mkv").string(), "-o", (dir / "start").string(), "--duration", "3"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("72 frames at 24 fps, 00:00:03.000; pictures 1998x1080, sound stereo"));
    EXPECT_EQ(FfprobeFrames(OnlyPictureTrack(dir / "start")), 72);
}

// ---------------------------------------------------------------------------------------------
// A video of one frame is a video, not a still: one frame at the export's rate, or as long as it says.

struct OneFrameCase {
    const char* name;
    const char* rate;  // of the clip
    const char* file;
    std::vector<std::string> codec;
    long frames;  // at 24 fps
};

class OneFrameVideoTest : public testing::TestWithParam<OneFrameCase> {};

TEST_P(OneFrameVideoTest, ExportsWithoutADuration) {
    const OneFrameCase& c = GetParam();
    TempDirectory dir;
    std::vector<std::string> arguments{"-f",        "lavfi", "-i", std::string("color=red:s=64x32:r=") + c.rate,
                                       "-frames:v", "1"};
    arguments.insert(arguments.end(), c.codec.begin(), c.codec.end());
    arguments.push_back((dir / c.file).string());
    Ffmpeg(arguments);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(FfprobeFrames(dir / c.file), 1);
    const ProcessResult result = RunCli({"export", (dir / c.file).string(), "-o", (dir / "one").string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr(std::to_string(c.frames) + " frames at 24 fps"));
    EXPECT_EQ(FfprobeFrames(OnlyPictureTrack(dir / "one")), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Clips, OneFrameVideoTest,
                         testing::Values(OneFrameCase{"AtTheExportRate", "24", "one.mp4", {}, 1},
                                         OneFrameCase{"AtAnotherRate", "25", "one.mp4", {}, 1},
                                         OneFrameCase{"InMatroska", "25", "one.mkv", {"-c:v", "ffv1"}, 1},
                                         OneFrameCase{"LastingTwoSeconds", "1/2", "two.mp4", {}, 48}),
                         [](const testing::TestParamInfo<OneFrameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
