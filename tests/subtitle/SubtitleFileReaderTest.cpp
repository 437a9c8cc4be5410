#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "subtitle/SubtitleError.h"
#include "subtitle/SubtitleFileReader.h"
#include "support/MxfTestSupport.h"
#include "support/TempDirectory.h"

namespace vantrel::subtitle {
namespace {

using testsupport::TempDirectory;

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string LineText(const CueLine& line) {
    std::string text;
    for (const TextRun& run : line) {
        text += run.text;
    }
    return text;
}

constexpr const char* kSrt =
    "1\r\n00:00:04,000 --> 00:00:06,500\r\nÉté à Noël, déjà vu\r\n\r\n"
    "2\r\n00:00:07,001 --> 00:00:09,999\r\n<i>Первая строка</i>\r\nвторая строка\r\n\r\n"
    "3\r\n00:00:11,000 --> 00:00:12,000\r\n{\\an8}Ελληνικά\r\n\r\n";

constexpr const char* kVtt =
    "WEBVTT\n\n00:00:04.000 --> 00:00:06.500\nÉté à Noël, déjà vu\n\n"
    "00:00:07.001 --> 00:00:09.999\n<i>Первая строка</i>\nвторая строка\n\n"
    "00:00:11.000 --> 00:00:12.000 line:0\nΕλληνικά\n\n";

constexpr const char* kAss =
    "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,10,10,10,1\n"
    "Style: Top,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,10,10,10,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
    "Dialogue: 0,0:00:04.00,0:00:06.50,Default,,0,0,0,,Été à Noël, déjà vu\n"
    "Dialogue: 0,0:00:07.00,0:00:10.00,Default,,0,0,0,,{\\i1}Первая строка{\\i0}\\Nвторая строка\n"
    "Dialogue: 0,0:00:11.00,0:00:12.00,Top,,0,0,0,,Ελληνικά\n";

struct Expected {
    std::int64_t begin;
    std::int64_t end;
};

// The same three cues in each format; ASS counts in hundredths of a second.
void ExpectThreeCues(const std::vector<SourceCue>& cues, const std::vector<Expected>& times) {
    ASSERT_EQ(cues.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cues[i].begin, times[i].begin) << "cue " << i + 1;
        EXPECT_EQ(cues[i].end, times[i].end) << "cue " << i + 1;
        EXPECT_EQ(cues[i].number, static_cast<std::int64_t>(i + 1));
    }
    ASSERT_EQ(cues[0].text.lines.size(), 1u);
    EXPECT_EQ(LineText(cues[0].text.lines[0]), "Été à Noël, déjà vu");
    ASSERT_EQ(cues[1].text.lines.size(), 2u);
    EXPECT_EQ(LineText(cues[1].text.lines[0]), "Первая строка");
    EXPECT_TRUE(cues[1].text.lines[0][0].italic);
    EXPECT_EQ(LineText(cues[1].text.lines[1]), "вторая строка");
    EXPECT_FALSE(cues[1].text.lines[1][0].italic);
    EXPECT_EQ(LineText(cues[2].text.lines[0]), "Ελληνικά");
    EXPECT_EQ(cues[0].text.place, VerticalPlace::Bottom);
}

const std::vector<Expected> kMilliseconds = {{4000000, 6500000}, {7001000, 9999000}, {11000000, 12000000}};
const std::vector<Expected> kCentiseconds = {{4000000, 6500000}, {7000000, 10000000}, {11000000, 12000000}};

TEST(SubtitleFileReaderTest, ReadsSubRip) {
    TempDirectory dir;
    Write(dir / "a.srt", kSrt);
    const std::vector<SourceCue> cues = ReadSubtitleFile(dir / "a.srt", "");
    ExpectThreeCues(cues, kMilliseconds);
    EXPECT_EQ(cues[2].text.place, VerticalPlace::Top);
    EXPECT_EQ(cues[1].line, 6);  // its timing line
}

TEST(SubtitleFileReaderTest, ReadsWebVtt) {
    TempDirectory dir;
    Write(dir / "a.vtt", kVtt);
    const std::vector<SourceCue> cues = ReadSubtitleFile(dir / "a.vtt", "");
    ExpectThreeCues(cues, kMilliseconds);
    EXPECT_EQ(cues[2].text.place, VerticalPlace::Top);  // line:0
}

TEST(SubtitleFileReaderTest, ReadsAssWithItsStyles) {
    TempDirectory dir;
    Write(dir / "a.ass", kAss);
    const std::vector<SourceCue> cues = ReadSubtitleFile(dir / "a.ass", "");
    ExpectThreeCues(cues, kCentiseconds);
    EXPECT_EQ(cues[2].text.place, VerticalPlace::Top);
}

TEST(SubtitleFileReaderTest, ReadsUtf16WithByteOrderMark) {
    TempDirectory dir;
    // UTF-16LE by hand: every character of kSrt is below U+10000.
    const std::string utf8 = kSrt;
    std::u16string utf16;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t point = c;
        std::size_t length = 1;
        if (c >= 0xE0) {
            point = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            length = 3;
        } else if (c >= 0xC0) {
            point = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            length = 2;
        }
        utf16.push_back(static_cast<char16_t>(point));
        i += length;
    }
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : utf16) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    Write(dir / "a.srt", bytes);
    ExpectThreeCues(ReadSubtitleFile(dir / "a.srt", ""), kMilliseconds);
}

TEST(SubtitleFileReaderTest, ConvertsALegacyCharset) {
    TempDirectory dir;
    Write(dir / "a.srt", "1\n00:00:04,000 --> 00:00:05,000\n\xC9t\xE9 \xE0 No\xEBl\n\n");
    const std::vector<SourceCue> cues = ReadSubtitleFile(dir / "a.srt", "cp1252");
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(LineText(cues[0].text.lines[0]), "Été à Noël");
}

TEST(SubtitleFileReaderTest, ReadsTheStreamOfMatroskaAndMp4) {
    if (!mxf::test::HaveProgram("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    TempDirectory dir;
    Write(dir / "a.srt", kSrt);
    for (const char* container : {"mkv", "mp4"}) {
        const std::string out = dir.File(std::string("a.") + container);
        const std::string codec = std::string(container) == "mp4" ? "mov_text" : "srt";
        const auto made = mxf::test::RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                                 "color=c=black:s=64x36:r=24:d=13", "-i", dir.File("a.srt"), "-map",
                                                 "0:v", "-map", "1:s", "-c:v", "mpeg4", "-c:s", codec, "-y", out});
        ASSERT_EQ(made.status, 0) << made.err;
        const std::vector<SourceCue> cues = ReadSubtitleFile(out, "");
        ASSERT_EQ(cues.size(), 3u) << container;
        EXPECT_EQ(cues[1].begin, 7001000) << container;
        EXPECT_EQ(cues[1].end, 9999000) << container;
        EXPECT_EQ(LineText(cues[1].text.lines[1]), "вторая строка") << container;
    }
}

TEST(SubtitleFileReaderTest, LeavesBlankCuesOutKeepingNumbers) {
    TempDirectory dir;
    Write(dir / "a.srt", "1\n00:00:04,000 --> 00:00:05,000\n<i> </i>\n\n2\n00:00:06,000 --> 00:00:07,000\nSecond\n\n");
    const std::vector<SourceCue> cues = ReadSubtitleFile(dir / "a.srt", "");
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].number, 2);
}

struct FaultCase {
    const char* name;
    const char* file;
    const char* bytes;  // null: no file
    const char* charset;
    const char* message;  // what the error says after the file's name
};

class SubtitleFaultTable : public testing::TestWithParam<FaultCase> {};

TEST_P(SubtitleFaultTable, NamesTheFileAndWhere) {
    const FaultCase& c = GetParam();
    TempDirectory dir;
    if (c.bytes != nullptr) {
        Write(dir / c.file, c.bytes);
    }
    try {
        ReadSubtitleFile(dir / c.file, c.charset);
        FAIL() << "no error";
    } catch (const SubtitleError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("subtitle file '" + dir.File(c.file) + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SubtitleFaultTable,
    testing::Values(
        FaultCase{"Missing", "none.srt", nullptr, "", "does not exist"},
        FaultCase{"NotSubtitles", "noise.srt", "\x01\x02\x03\x04 binary noise \xFF\xFE\xFD", "", "is not a subtitle"},
        FaultCase{"EndsBeforeStart", "back.srt",
                  "1\n00:00:04,000 --> 00:00:05,000\nFine\n\n2\n00:00:08,000 --> 00:00:06,000\nBackwards\n\n", "",
                  "line 6, cue 2: ends before it starts"},
        FaultCase{"NotUtf8", "latin.srt", "1\n00:00:04,000 --> 00:00:05,000\nNo\xEBl\n\n", "",
                  "line 2, cue 1: the text is not UTF-8"},
        FaultCase{"UnknownCharset", "a.srt", "1\n00:00:04,000 --> 00:00:05,000\nNoel\n\n", "klingon-8",
                  "the charset \"klingon-8\""}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::subtitle
