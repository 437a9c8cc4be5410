// SPDX-License-Identifier: MIT
// vantrel-dcp export --subtitles from SubRip, WebVTT, ASS and the input's own stream: the subtitle
// document and its font in the package, judged by xmllint with the schema, dcpverify, ClairMeta and
// dcp_inspect; every cue's times those of its source rounded to ticks of 4 ms and cut at the end.
#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Drives the export command with subtitles and reads back what it wrote. One table of cues is
// spelled out as SubRip, WebVTT and ASS and muxed into a Matroska file, so that every source can
// be held to times worked out from the same table. The first suite exports, finds the document
// (loose in an Interop package, unwrapped from the track file in a SMPTE one), checks its markup
// and times, then hands the package to outside tools. Further tests cover refused input, merged
// farm parts, a 23.976 fps clip and a package overwritten in place.
constexpr int kDurationSeconds = 6;

// Each cue's source times in milliseconds and its text; the last crosses the export's end.
struct SourceCue {
    int begin;
    int end;
    const char* srt;  // SubRip text, lines joined by "\n"
    const char* ass;  // the same in ASS
};

// The times are picked to exercise rounding to 4 ms ticks: 2501 ms is 625.25 ticks and goes down
// to 625, 3999 ms is 999.75 and goes up to 1000, 4002 ms is exactly 1000.5 and goes up to 1001.
// The last cue ends at 8000 ms, 2 s past the export, and must be cut to 6 s. The texts cover
// accents, Cyrillic, Greek, italic, bold, a line break and a cue placed at the top.
const std::vector<SourceCue> kCues = {
    {1000, 2500, "Été à Noël, déjà vu", "Été à Noël, déjà vu"},
    {2501, 3999, "<i>Первая строка</i>\nвторая <b>строка</b>", "{\\i1}Первая строка{\\i0}\\Nвторая {\\b1}строка{\\b0}"},
    {4002, 5000, "{\\an8}Ελληνικά", "{\\an8}Ελληνικά"},
    {5500, 8000, "Crossing the end", "Crossing the end"},
};

// SubRip and WebVTT differ here just in the mark before the milliseconds, so the caller passes it:
// 2501 with ',' gives "00:00:02,501", with '.' "00:00:02.501".
std::string Timestamp(int ms, char separator) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, separator,
                  ms % 1000);
    return text;
}

// Numbers the cues from 1. Lines end in CR LF, but the break inside the second cue stays a bare
// LF, so the parser meets both kinds in one file.
std::string SrtText() {
    std::string text;
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        text += std::to_string(i + 1) + "\r\n" + Timestamp(kCues[i].begin, ',') + " --> " +
                Timestamp(kCues[i].end, ',') + "\r\n" + kCues[i].srt + "\r\n\r\n";
    }
    return text;
}

// The <i> and <b> tags are valid in WebVTT and stay. The {\an8} override is not, so it is removed
// and its meaning moves to the cue setting "line:0": the third cue becomes "00:00:04.002 -->
// 00:00:05.000 line:0" followed by the bare Greek word.
std::string VttText() {
    std::string text = "WEBVTT\n\n";
    for (const SourceCue& cue : kCues) {
        // After C++ unescaping the pattern reads \{\\an8\}, which matches the literal {\an8}.
        std::string body = std::regex_replace(cue.srt, std::regex("\\{\\\\an8\\}"), "");
        const bool top = std::string(cue.srt).find("an8") != std::string::npos;
        text += Timestamp(cue.begin, '.') + " --> " + Timestamp(cue.end, '.') + (top ? " line:0" : "") + "\n" + body +
                "\n\n";
    }
    return text;
}

// ASS counts hundredths: its times are the source's rounded down to them.
std::string AssTime(int ms) {
    char text[32];
    // Integer division drops the last digit instead of rounding: 3999 ms gives "0:00:03.99". The
    // expected times in the test must drop it in the same way.
    std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000 / 10);
    return text;
}

// The style's alignment 2 is bottom centre, so the third cue reaches the top through its own
// {\an8} alone. Text is the last field of the Format line, which is why the commas inside the
// first cue's text do not split it.
std::string AssText() {
    std::string text =
        "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, Bold, Italic, "
        "Alignment\nStyle: Default,Arial,20,0,0,2\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (const SourceCue& cue : kCues) {
        text += "Dialogue: 0," + AssTime(cue.begin) + "," + AssTime(cue.end) + ",Default,,0,0,0,," + cue.ass + "\n";
    }
    return text;
}

// Binary mode keeps the CR LF pairs and the byte that is not UTF-8 as they are. The temporary
// stream closes at the end of the statement, so the bytes are out before the next program opens
// the file.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Times {
    long in;
    long out;
};

// TimeIn and TimeOut of every Subtitle, in units of `perSecond` (ticks or frames).
std::vector<Times> DocumentTimes(const std::string& document, long perSecond) {
    // The last field has three digits when it counts ticks and two when it counts frames. TimeOut
    // must follow TimeIn directly; a Subtitle written otherwise gives no entry, and the callers'
    // check on the number of cues shows it.
    const std::regex subtitle(
        "TimeIn=\"(\\d\\d):(\\d\\d):(\\d\\d):(\\d{2,3})\" TimeOut=\"(\\d\\d):(\\d\\d):(\\d\\d):(\\d{2,3})\"");
    std::vector<Times> times;
    for (std::sregex_iterator it(document.begin(), document.end(), subtitle), end; it != end; ++it) {
        // Adds up four neighbouring groups, hours to units, starting at `first`: 1 to 4 are
        // TimeIn, 5 to 8 TimeOut. At 250 per second, 00:00:02:125 is 2 * 250 + 125 = 625.
        const auto units = [&](int first) {
            return ((std::stol((*it)[first]) * 60 + std::stol((*it)[first + 1])) * 60 + std::stol((*it)[first + 2])) *
                       perSecond +
                   std::stol((*it)[first + 3]);
        };
        times.push_back({units(1), units(5)});
    }
    return times;
}

// The source's milliseconds in units of `perSecond`, to the nearest, within the export.
long ExpectedUnits(int ms, long perSecond) {
    // At 24 per second, 2501 ms is 60.024 and gives 60, while 8000 ms is 192 and is cut to 6 * 24
    // = 144. The division by 1000.0 keeps the fraction that lround needs.
    return std::min<long>(std::lround(ms * perSecond / 1000.0), kDurationSeconds * perSecond);
}

// The timed-text document of a SMPTE package's track file, as asdcplib unwraps it into `scratch`,
// with the font beside it named by its urn:uuid.
fs::path UnwrappedDocument(const fs::path& package, const TempDirectory& scratch) {
    const std::vector<fs::path> tracks = FilesLike(package, "", "_sub.mxf");
    // The failure is recorded with ADD_FAILURE and an empty path is returned, since the ASSERT
    // macros work only in functions that return void.
    if (tracks.size() != 1) {
        ADD_FAILURE() << "no timed-text track file";
        return {};
    }
    const ProcessResult info = RunProgram({JudgePath("asdcp-info").string(), tracks[0].string()});
    EXPECT_THAT(info.out, HasSubstr("SMPTE 429 file essence type is Timed Text")) << info.out << info.err;
    const fs::path document = scratch / "document.xml";
    const ProcessResult unwrap =
        RunProgram({JudgePath("asdcp-unwrap").string(), tracks[0].string(), document.string()});
    EXPECT_EQ(unwrap.status, 0) << unwrap.err;
    std::size_t fonts = 0;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) {
        // Whatever the unwrapping left beside the document counts as a font if it is larger than
        // 100000 bytes. The count of one therefore relies on the caller passing a fresh, empty
        // directory.
        fonts += entry.path() != document && fs::file_size(entry.path()) > 100000 ? 1 : 0;
    }
    EXPECT_EQ(fonts, 1u);
    return document;
}

// One export of the shared clip. `source` also decides which input file is used, how expected
// times are rounded and what the test is called.
struct SubtitleCase {
    const char* source;  // a file of the fixture, or "input" for the Matroska file's own stream
    bool smpte;
};

class CliSubtitleTest : public testing::TestWithParam<SubtitleCase> {
protected:
    // The order matters: the Matroska file is muxed from clip.avi and cues.srt, so both must exist
    // first. The clip lasts 7 s, longer than the 6 s exported, so that the end of the last cue is
    // cut by --duration and not by the end of the pictures.
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=24", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000", "-t", "7", "-ac", "2", "-c:v", "mjpeg", "-q:v", "5",
                (*media / "clip.avi").string()});
        WriteFile(*media / "cues.srt", SrtText());
        WriteFile(*media / "cues.vtt", VttText());
        WriteFile(*media / "cues.ass", AssText());
        // Sound and pictures are copied without encoding them again, and SubRip stays SubRip, so
        // the embedded stream keeps the milliseconds of the text file.
        Ffmpeg({"-i", (*media / "clip.avi").string(), "-i", (*media / "cues.srt").string(), "-map", "0", "-map", "1",
                "-c:v", "copy", "-c:a", "copy", "-c:s", "srt", (*media / "clip.mkv").string()});
    }
    static void TearDownTestSuite() { media.reset(); }

    static std::unique_ptr<TempDirectory> media;
};

std::unique_ptr<TempDirectory> CliSubtitleTest::media;

TEST_P(CliSubtitleTest, WritesTheDocumentAndFontTheJudgesAccept) {
    const std::string source = GetParam().source;
    const bool smpte = GetParam().smpte;
    const bool embedded = source == "input";
    TempDirectory out;
    const fs::path package = out / "Sous-titres";
    std::vector<std::string> arguments = {"export",
                                          (*media / (embedded ? "clip.mkv" : "clip.avi")).string(),
                                          "-o",
                                          package.string(),
                                          "--duration",
                                          std::to_string(kDurationSeconds),
                                          "--subtitles",
                                          embedded ? "input" : (*media / source).string(),
                                          "--subtitle-language",
                                          "fr"};
    // The sound's language and --isdcf are what the title check further down depends on: it looks
    // for EN-FR in the playlist's title.
    if (smpte) {
        arguments.insert(arguments.end(),
                         {"--standard", "smpte", "--kind", "trailer", "--audio-language", "en", "--isdcf"});
    }
    const ProcessResult export_ = RunCli(arguments);
    ASSERT_EQ(export_.status, 0) << export_.out << export_.err;
    // The first cue starts before the 4 s the Bv2.1 profile asks: one line says so.
    EXPECT_THAT(export_.err, HasSubstr("warning: subtitles: cue 1 starts at 1.000 s"));
    // Placed after the export and its warning, so that these two are tested even on a machine
    // without the judges.
    if (!JudgeBuilt("asdcp-info", {"-V"})) {
        GTEST_SKIP() << "the judges are not built: run " VANTREL_SHARED_DIR "/judges/setup";
    }

    fs::path document;
    fs::path font;
    // The search goes into subfolders, because an Interop package keeps its document and font in a
    // folder of their own.
    for (const auto& entry : fs::recursive_directory_iterator(package)) {
        if (entry.path().filename().string().ends_with("_sub.xml")) {
            document = entry.path();
        } else if (entry.path().extension() == ".ttf") {
            font = entry.path();
        }
    }
    TempDirectory scratch;
    if (smpte) {
        EXPECT_TRUE(document.empty() && font.empty()) << "the document and the font are in the track file";
        document = UnwrappedDocument(package, scratch);
    } else {
        ASSERT_FALSE(document.empty()) << "no subtitle document";
        ASSERT_FALSE(font.empty()) << "no font";
        // The document and the font it loads must share a folder. The size limit on the next line
        // is 640 KiB (640 * 1024 = 655360).
        EXPECT_EQ(document.parent_path(), font.parent_path());
        EXPECT_LE(fs::file_size(font), 655360u);
    }

    // The schemas import others: --nonet forbids fetching them, and the catalogue named in the
    // environment maps them to local copies.
    const ProcessResult valid = RunProgram(
        {"xmllint", "--nonet", "--noout", "--schema",
         (fs::path(VANTREL_SHARED_DIR) / "xsd" / (smpte ? "DCDMSubtitle-2010.xsd" : "DCSubtitle.v1.mattsson.xsd"))
             .string(),
         document.string()},
        {"XML_CATALOG_FILES=" VANTREL_SHARED_DIR "/xsd/catalog.xml"});
    EXPECT_EQ(valid.status, 0) << valid.err;

    const std::string text = ReadText(document);
    // The angle brackets on both sides pin the whole text of the element, so stray markup or a
    // lost character fails the match.
    EXPECT_THAT(text, HasSubstr(">Été à Noël, déjà vu<"));
    EXPECT_THAT(text, HasSubstr("<Font Italic=\"yes\" Weight=\"normal\">"));
    // The closing tags show that the bold run ends its Text element, with the plain word before it
    // left outside the Font.
    EXPECT_THAT(text, HasSubstr("вторая <Font Italic=\"no\" Weight=\"bold\">строка</Font></Text>"));
    // The two standards spell these attributes with different capitals. The position must come out
    // the same whether the source said {\an8} or "line:0".
    EXPECT_THAT(text, HasSubstr(smpte ? "Valign=\"top\" Vposition=\"8\">Ελληνικά<"
                                      : "VAlign=\"top\" VPosition=\"8\">Ελληνικά<"));
    // Interop times count ticks of 4 ms, 250 in a second; SMPTE times count frames, and the clip
    // runs at 24.
    const long perSecond = smpte ? 24 : 250;
    const std::vector<Times> times = DocumentTimes(text, perSecond);
    // Fatal, because the loop below indexes the times found with the cue's number.
    ASSERT_EQ(times.size(), kCues.size()) << text;
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        // ASS keeps hundredths of a second.
        const int begin = source == std::string("cues.ass") ? kCues[i].begin / 10 * 10 : kCues[i].begin;
        // From ASS, 3999 ms arrives as 3990, which is 997.5 ticks and rounds to 998, where the
        // other sources give 1000. Without this step the expected ticks would be wrong for correct
        // output.
        const int end = source == std::string("cues.ass") ? kCues[i].end / 10 * 10 : kCues[i].end;
        EXPECT_EQ(times[i].in, ExpectedUnits(begin, perSecond)) << "cue " << i + 1;
        EXPECT_EQ(times[i].out, ExpectedUnits(end, perSecond)) << "cue " << i + 1;
    }

    if (smpte) {
        // The naming-convention title names the sound's language, then the subtitles'.
        const std::vector<fs::path> playlists = FilesLike(package, "CPL_", ".xml");
        ASSERT_EQ(playlists.size(), 1u);
        // The class [^<]* keeps the match inside the title element, so the same letters elsewhere
        // in the playlist cannot satisfy it.
        EXPECT_THAT(ReadText(playlists[0]), testing::ContainsRegex("<ContentTitleText>[^<]*_EN-FR_"));
    }

    const ProcessResult verify = RunProgram({JudgePath("dcpverify").string(), "-q", package.string()});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_THAT(verify.out + verify.err, testing::Not(HasSubstr("Error:")));
    const ProcessResult clair =
        RunProgram({JudgePath("clairmeta").string(), "check", "-type", "dcp", package.string()});
    if (smpte) {
        EXPECT_THAT(clair.err, HasSubstr("Status : Success")) << clair.err;
    } else {
        // Our Interop documents declare standalone="yes", which ClairMeta alone refuses; nothing else.
        const std::string clairErrors = clair.err.substr(0, clair.err.find("Warning(s):"));
        // Error entries are indented by six spaces and begin with a letter. Erasing the words of
        // the accepted one leaves its indent without a letter after it, so a match means some
        // other error. The text was cut at "Warning(s):" beforehand; with no such heading, find
        // gives npos and the whole report is searched.
        EXPECT_THAT(std::regex_replace(clairErrors, std::regex("Invalid XML Declaration"), ""),
                    testing::Not(testing::ContainsRegex("\n      [A-Za-z]")))
            << clair.err;
    }
    // The timeout ends a hanging run after 300 s. The verdict is taken from the summary line in
    // the output, not from the exit status.
    const ProcessResult inspect = RunProgram({"timeout", "300", JudgePath("dcp_inspect").string(), package.string()});
    EXPECT_THAT(inspect.out + inspect.err, HasSubstr("Info: 0 Errors")) << inspect.out << inspect.err;
}

// The four sources are run as Interop and three of them as SMPTE, where WebVTT has no row.
INSTANTIATE_TEST_SUITE_P(Sources, CliSubtitleTest,
                         testing::Values(SubtitleCase{"cues.srt", false}, SubtitleCase{"cues.vtt", false},
                                         SubtitleCase{"cues.ass", false}, SubtitleCase{"input", false},
                                         SubtitleCase{"cues.srt", true}, SubtitleCase{"cues.ass", true},
                                         SubtitleCase{"input", true}),
                         [](const testing::TestParamInfo<SubtitleCase>& info) {
                             // Test names may not contain a dot, so the extension is taken without
                             // it: "cues.srt" as SMPTE becomes "srtSmpte", and "input" as Interop
                             // becomes "EmbeddedStreamInterop".
                             const std::string source = info.param.source;
                             return (source == "input" ? std::string("EmbeddedStream")
                                                       : fs::path(source).extension().string().substr(1)) +
                                    (info.param.smpte ? "Smpte" : "Interop");
                         });

struct RefusalCase {
    const char* name;
    const char* bytes;  // the subtitle file; null: none
    // Empty means that --subtitle-charset is not passed.
    const char* charset;
    // A part of the error line; the test also asks for the subtitle file's path in it.
    const char* message;
};

class CliSubtitleRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliSubtitleRefusalTest, FailsWithOneLineAndLeavesNoPackage) {
    const RefusalCase& c = GetParam();
    TempDirectory dir;
    Ffmpeg(
        {"-f", "lavfi", "-i", "testsrc2=size=64x36:rate=24", "-t", "1", "-c:v", "mjpeg", (dir / "clip.avi").string()});
    // With null bytes the file is not written, but its path is still passed below; that is the
    // missing-file case.
    if (c.bytes != nullptr) {
        WriteFile(dir / "cues.srt", c.bytes);
    }
    std::vector<std::string> arguments = {"export",
                                          (dir / "clip.avi").string(),
                                          "-o",
                                          (dir / "Out").string(),
                                          "--subtitles",
                                          (dir / "cues.srt").string(),
                                          "--subtitle-language",
                                          "en"};
    if (*c.charset != '\0') {
        arguments.insert(arguments.end(), {"--subtitle-charset", c.charset});
    }
    const ProcessResult result = RunCli(arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_THAT(result.err, HasSubstr((dir / "cues.srt").string()));
    // Counting line breaks holds the program to a single line of error, so a second message or a
    // trace fails the test.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(fs::exists(dir / "Out")) << "a package was left behind";
}

INSTANTIATE_TEST_SUITE_P(Faults, CliSubtitleRefusalTest,
                         testing::Values(RefusalCase{"Missing", nullptr, "", "does not exist"},
                                         RefusalCase{"Malformed",
                                                     "1\n00:00:01,000 --> 00:00:02,000\nFine\n\n2\n00:00:05,000 --> "
                                                     "00:00:03,000\nBackwards\n\n",
                                                     "", "line 6, cue 2: ends before it starts"},
                                         RefusalCase{"UnknownCharset", "1\n00:00:01,000 --> 00:00:02,000\nNo\xEBl\n\n",
                                                     "no-such-8", "the charset \"no-such-8\""},
                                         RefusalCase{"NotUtf8", "1\n00:00:01,000 --> 00:00:02,000\nNo\xEBl\n\n", "",
                                                     "the text is not UTF-8"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The cues of a package's subtitle document: everything from its first Subtitle element on.
std::string CuesOf(const fs::path& package) {
    for (const auto& entry : fs::recursive_directory_iterator(package)) {
        if (entry.path().filename().string().ends_with("_sub.xml")) {
            const std::string text = ReadText(entry.path());
            // The space in "<Subtitle " keeps the search from stopping at a longer element name
            // such as SubtitleID. What stands before the first cue is left out of the comparison.
            // The document must hold at least one cue, since substr throws when given npos.
            return text.substr(text.find("<Subtitle "));
        }
    }
    ADD_FAILURE() << "no subtitle document in " << package;
    return {};
}

// Exports the clip once whole and once as two parts that are then merged, with the same options
// otherwise, and requires the cues to be identical character for character.
TEST(CliSubtitleFarmTest, TheMergedDocumentIsASingleExports) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=24", "-t", "7", "-c:v", "mjpeg", "-q:v", "5",
            (dir / "clip.avi").string()});
    WriteFile(dir / "cues.srt", SrtText());
    const std::vector<std::string> common = {"--duration",
                                             std::to_string(kDurationSeconds),
                                             "--start",
                                             "0.5",
                                             "--subtitles",
                                             (dir / "cues.srt").string(),
                                             "--subtitle-language",
                                             "fr"};
    // Failures here are not fatal and a lambda's return would not stop the test anyway, so the
    // test checks HasFailure after the three runs.
    const auto run = [&](const fs::path& output, const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"export", (dir / "clip.avi").string(), "-o", output.string()};
        arguments.insert(arguments.end(), common.begin(), common.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const ProcessResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
    };
    fs::create_directories(dir / "single");
    fs::create_directories(dir / "farm");
    // Both packages are called "Whole" in different parents, so nothing derived from the folder's
    // name can set them apart.
    run(dir / "single" / "Whole", {});
    run(dir / "farm" / "Whole", {"--part", "0/2"});
    run(dir / "farm" / "Whole", {"--part", "1/2"});
    ASSERT_FALSE(HasFailure());
    // A part's own package has no subtitles: they would stop at its end.
    EXPECT_TRUE(FilesLike(dir / "farm" / "Whole" / "part-0-of-2", "", "_sub.xml").empty());
    const ProcessResult merged = RunCli({"merge", (dir / "farm" / "Whole").string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // CuesOf searches subfolders too, so on the farm side it reaches the merged document with
    // certainty only because the parts carry none.
    EXPECT_EQ(CuesOf(dir / "farm" / "Whole"), CuesOf(dir / "single" / "Whole"));
}

// 23.976 fps played frame for frame at 24 runs 0.1 % faster: the subtitles keep to their pictures.
TEST(CliSubtitleTimingTest, FollowTheFramesMappedAtAnotherRate) {
    TempDirectory dir;
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=24000/1001", "-t", "12", "-c:v", "mjpeg", "-q:v", "5",
            (dir / "ntsc.avi").string()});
    // At 24000/1001 fps, 10.010 s is exactly frame 240 and 11.011 s exactly frame 264, so the
    // expected ticks involve no rounding.
    WriteFile(dir / "cues.srt", "1\n00:00:10,010 --> 00:00:11,011\nOn frame 240\n\n");
    const ProcessResult result = RunCli({"export", (dir / "ntsc.avi").string(), "-o", (dir / "Out").string(),
                                         "--subtitles", (dir / "cues.srt").string(), "--subtitle-language", "en"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Input frame 240 (10.010 s) is package frame 240 (10 s): tick 2500.
    const std::vector<Times> times = DocumentTimes(CuesOf(dir / "Out"), 250);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].in, 2500);
    // Frame 264 at 24 fps is 11 s, or tick 2750. Times taken over from the file unchanged would
    // give 2503 and 2753 instead.
    EXPECT_EQ(times[0].out, 2750);
}

// --overwrite replaces an Interop package's subtitle folder with the new one: none is left behind.
TEST(CliSubtitleOverwriteTest, LeavesNoFolderOfThePreviousPackage) {
    TempDirectory dir;
    Ffmpeg(
        {"-f", "lavfi", "-i", "testsrc2=size=64x36:rate=24", "-t", "2", "-c:v", "mjpeg", (dir / "clip.avi").string()});
    WriteFile(dir / "cues.srt", "1\n00:00:00,500 --> 00:00:01,500\nOnce\n\n");
    const std::vector<std::string> export_ = {"export",
                                              (dir / "clip.avi").string(),
                                              "-o",
                                              (dir / "Out").string(),
                                              "--subtitles",
                                              (dir / "cues.srt").string(),
                                              "--subtitle-language",
                                              "en",
                                              "--overwrite"};
    // The first run meets no package and the second replaces the one it made, with the very same
    // arguments.
    for (int run = 0; run < 2; ++run) {
        const ProcessResult result = RunCli(export_);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    std::vector<fs::path> folders;
    // Looks at the top level alone: a second folder there would be the previous run's.
    for (const auto& entry : fs::directory_iterator(dir / "Out")) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(FilesLike(folders[0], "", "_sub.xml").size(), 1u);
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
