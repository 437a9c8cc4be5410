// SMPTE packages exported by vantrel-dcp from media ffmpeg makes, judged whole by readers that
// share no code with us: dcpverify, ClairMeta, dcp_inspect and asdcp-info from the shared judges,
// and xmllint with the SMPTE schemas. Skips, saying why, where the judges are not built.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct JudgedExport {
    const char* name;
    std::vector<std::string> options;
    int channels;
    std::vector<std::string> allowedBv21;  // what dcpverify may say of what the profile does not allow
};

class SmpteExportJudgesTest : public testing::TestWithParam<JudgedExport> {
protected:
    static void SetUpTestSuite() {
        _media = std::make_unique<TempDirectory>();
        // One second of moving pictures and a tone on each of eight channels.
        Ffmpeg({"-f",
                "lavfi",
                "-i",
                "testsrc2=s=640x360:r=24:d=1",
                "-f",
                "lavfi",
                "-i",
                "sine=f=440:d=1:r=48000",
                "-filter_complex",
                "[1:a]pan=7.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0|c6=c0|c7=c0[a]",
                "-map",
                "0:v",
                "-map",
                "[a]",
                "-c:v",
                "mpeg4",
                "-q:v",
                "2",
                "-c:a",
                "pcm_s24le",
                (*_media / "clip.mov").string()});
    }
    static void TearDownTestSuite() { _media.reset(); }
    static inline std::unique_ptr<TempDirectory> _media;

    void SetUp() override {
        if (!fs::exists(JudgePath("setup")) || RunProgram({JudgePath("setup").string(), "--check"}).status != 0) {
            GTEST_SKIP() << "the DCP judges are not built: run " VANTREL_SHARED_DIR "/judges/setup";
        }
    }
};

TEST_P(SmpteExportJudgesTest, EveryJudgeAcceptsThePackage) {
    const JudgedExport& c = GetParam();
    TempDirectory dir;
    const fs::path package = dir / "Judged";
    std::vector<std::string> arguments = {
        "export", (*_media / "clip.mov").string(), "-o", package.string(), "--standard", "smpte", "--audio-language",
        "en"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult exported = RunCli(arguments);
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;

    const ProcessResult verified = RunProgram({JudgePath("dcpverify").string(), "-q", package.string()});
    ASSERT_NE(verified.status, kJudgeNotBuilt) << verified.err;
    const std::string said = verified.out + verified.err;
    EXPECT_EQ(verified.status, 0) << said;
    EXPECT_TRUE(LinesStartingWith(said, "Error:").empty()) << said;
    for (const std::string& line : LinesStartingWith(said, "Bv2.1 error:")) {
        EXPECT_TRUE(std::any_of(c.allowedBv21.begin(), c.allowedBv21.end(), [&line](const std::string& text) {
            return line.find(text) != std::string::npos;
        })) << line;
    }

    const ProcessResult clair =
        RunProgram({JudgePath("clairmeta").string(), "check", "-type", "dcp", package.string()});
    EXPECT_THAT(clair.out + clair.err, HasSubstr("Status : Success")) << clair.out << clair.err;

    const ProcessResult inspect = RunProgram({"timeout", "300", JudgePath("dcp_inspect").string(), package.string()});
    EXPECT_THAT(inspect.out + inspect.err, HasSubstr("Info: 0 Errors")) << inspect.out << inspect.err;

    // asdcplib reads every frame of both track files as SMPTE, and the sound's channel format.
    for (const fs::path& track : FilesLike(package, "Judged_", ".mxf")) {
        const ProcessResult info = RunProgram({JudgePath("asdcp-info").string(), "-i", "-d", track.string()});
        EXPECT_EQ(info.status, 0) << track << info.err;
        EXPECT_THAT(info.out, HasSubstr("Label Set Type: SMPTE")) << info.out;
        EXPECT_THAT(info.out, HasSubstr("SMPTE 429 file essence type is")) << info.out;
        if (track.filename().string().ends_with("_audio.mxf")) {
            EXPECT_THAT(info.out, HasSubstr("ChannelFormat: 4")) << info.out;
            EXPECT_THAT(info.out, HasSubstr("ChannelCount: " + std::to_string(c.channels))) << info.out;
        }
    }

    // Every document validates against its schema.
    const std::vector<std::pair<std::string, std::vector<fs::path>>> documents = {
        {"SMPTE-CPL-with-metadata.xsd", FilesLike(package, "CPL_", ".xml")},
        {"SMPTE-429-8-2006-PKL.xsd", FilesLike(package, "PKL_", ".xml")},
        {"SMPTE-429-9-2007-AM.xsd", {package / "ASSETMAP.xml", package / "VOLINDEX.xml"}}};
    for (const auto& [schema, files] : documents) {
        ASSERT_FALSE(files.empty()) << schema;
        for (const fs::path& file : files) {
            const ProcessResult lint =
                RunProgram({"xmllint", "--nonet", "--noout", "--schema", (SharedDirectory() / "xsd" / schema).string(),
                            file.string()},
                           {"XML_CATALOG_FILES=" + (SharedDirectory() / "xsd" / "catalog.xml").string()});
            EXPECT_EQ(lint.status, 0) << file << ": " << lint.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, SmpteExportJudgesTest,
    testing::Values(
        JudgedExport{"Feature2kFlat24With51AndItsMarkers",
                     {"-c", "flat", "-r", "24", "-s", "5.1", "--marker", "FFEC=0.75", "--marker", "FFMC=0.5"},
                     6,
                     {}},
        JudgedExport{"Trailer2kScope48With71", {"-c", "scope", "-r", "48", "-s", "7.1", "--kind", "trailer"}, 8, {}},
        JudgedExport{
            "Trailer4kFlat24With51", {"-c", "flat", "--resolution", "4k", "-s", "5.1", "--kind", "trailer"}, 6, {}},
        JudgedExport{"Trailer4kFull24With51",
                     {"-c", "full", "--resolution", "4k", "-s", "5.1", "--kind", "trailer"},
                     6,
                     {"4096x2160"}},
        JudgedExport{
            "Short2kFull25Stereo", {"-c", "full", "-r", "25", "-s", "stereo", "--kind", "short"}, 2, {"2048x1080"}},
        JudgedExport{"Test2kFlat60",
                     {"-c", "flat", "-r", "60", "-s", "5.1", "--kind", "test"},
                     6,
                     {"is not allowed for 2K DCPs"}}),
    [](const testing::TestParamInfo<JudgedExport>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
