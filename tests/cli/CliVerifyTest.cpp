// SPDX-License-Identifier: MIT
// vantrel-dcp verify and export --verify: statuses, the text and JSON findings (JSON read back by
// Python's parser), and the HTML report as headless Chromium shows it.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "support/InstalledProgram.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;

// One second of a moving pattern with a tone, exported with --verify.
class CliVerifyTest : public testing::Test {
protected:
    void SetUp() override {
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=24", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000", "-t", "1", "-ac", "2", "-c:v", "mjpeg", "-q:v", "3",
                (_directory / "input.avi").string()});
        ASSERT_FALSE(HasFailure());
        _exported = RunCli(
            {"export", (_directory / "input.avi").string(), "-o", _package.string(), "--duration", "1", "--verify"});
    }

    TempDirectory _directory;
    std::filesystem::path _package = _directory / "Checked Film";
    ProcessResult _exported;
};

TEST_F(CliVerifyTest, ExportVerifiesItsPackage) {
    EXPECT_EQ(_exported.status, 0) << _exported.out << _exported.err;
    EXPECT_THAT(_exported.out, HasSubstr(_package.string() + ": 0 errors, 0 warnings"));

    const ProcessResult verified = RunCli({"verify", _package.string(), "--json"});
    EXPECT_EQ(verified.status, 0) << verified.err;
    const std::filesystem::path json = _directory / "findings.json";
    {
        std::FILE* file = std::fopen(json.c_str(), "w");
        std::fputs(verified.out.c_str(), file);
        std::fclose(file);
    }
    const ProcessResult parsed =
        RunProgram({"python3", "-c",
                    "import json,sys; d=json.load(open(sys.argv[1])); p=d['pictures'][0]; "
                    "print(d['errors'], d['warnings'], len(d['notes']), len(p['frameBytes']), p['frameBudget'], "
                    "max(p['frameBytes']) <= p['frameBudget'])",
                    json.string()});
    EXPECT_EQ(parsed.status, 0) << parsed.err << verified.out;
    EXPECT_EQ(parsed.out, "0 0 0 24 1302083 True\n");
}

TEST_F(CliVerifyTest, DamagedCopyFailsWithItsFinding) {
    ASSERT_EQ(_exported.status, 0) << _exported.err;
    const std::filesystem::path copy = _directory / "copy";
    std::filesystem::copy(_package, copy);
    const auto sound = FilesLike(copy, "", "_audio.mxf");
    ASSERT_EQ(sound.size(), 1u);
    std::filesystem::resize_file(sound[0], std::filesystem::file_size(sound[0]) - 100);

    const ProcessResult text = RunCli({"verify", copy.string()});
    EXPECT_EQ(text.status, 1) << text.out;
    EXPECT_THAT(text.out, HasSubstr("error: TruncatedTrackFile: " + sound[0].filename().string() + ": at byte "));
    EXPECT_THAT(text.out, HasSubstr(copy.string() + ": 4 errors, 0 warnings"));

    const ProcessResult json = RunCli({"verify", copy.string(), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_THAT(json.out, HasSubstr("\"code\":\"MismatchedHash\""));

    EXPECT_EQ(RunCli({"verify"}).status, 2);
    EXPECT_EQ(RunCli({"verify", (_directory / "nowhere").string()}).status, 1);
}

TEST(CliVerifyFixtureTest, OtherToolsPackagePasses) {
    const std::filesystem::path package = std::filesystem::path(VANTREL_SHARED_DIR) / "fixtures" / "interop-package";
    if (!std::filesystem::exists(package)) {
        GTEST_SKIP() << "no fixture package at " << package << " (the shared folder is absent)";
    }
    const ProcessResult result = RunCli({"verify", package.string()});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out, HasSubstr(package.string() + ": an Interop package\n"));
    EXPECT_THAT(result.out, HasSubstr(": 0 errors, 3 warnings"));
}

// Another tool's SMPTE package, then a copy whose packing list's title differs from its
// playlist's: the standard is told, and what only the profile asks is a line of its own kind that
// does not fail the package.
TEST(CliVerifyFixtureTest, SmptePackageAndAProfileFinding) {
    const std::filesystem::path package = std::filesystem::path(VANTREL_SHARED_DIR) / "fixtures" / "smpte-package";
    if (!std::filesystem::exists(package)) {
        GTEST_SKIP() << "no fixture package at " << package << " (the shared folder is absent)";
    }
    const ProcessResult clean = RunCli({"verify", package.string()});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out, package.string() + ": a SMPTE package\n" + package.string() + ": 0 errors, 0 warnings\n");

    const TempDirectory directory;
    const std::filesystem::path copy = directory / "copy";
    std::filesystem::copy(package, copy);
    const auto lists = FilesLike(copy, "pkl_", ".xml");
    ASSERT_EQ(lists.size(), 1u);
    std::filesystem::permissions(lists[0], std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::string text = ReadText(lists[0]);
    const std::string title = "<AnnotationText>A Test DCP<";
    text.replace(text.find(title), title.size(), "<AnnotationText>A Test DCQ<");
    std::ofstream(lists[0], std::ios::binary | std::ios::trunc) << text;
    const ProcessResult profiled = RunCli({"verify", copy.string()});
    EXPECT_EQ(profiled.status, 0) << profiled.out;
    EXPECT_THAT(profiled.out, HasSubstr("profile: MismatchedTitle: " + lists[0].filename().string() +
                                        ": the packing list's AnnotationText is 'A Test DCQ'"));
    EXPECT_THAT(profiled.out, HasSubstr(copy.string() + ": 0 errors, 0 warnings, 1 finding of the Bv2.1 profile\n"));
    const ProcessResult json = RunCli({"verify", copy.string(), "--json"});
    EXPECT_THAT(json.out, HasSubstr("\"standard\":\"SMPTE\",\"errors\":0,\"warnings\":0,\"profile\":1,"));
    EXPECT_THAT(json.out, HasSubstr("{\"severity\":\"profile\",\"code\":\"MismatchedTitle\""));
}

// Pixels of the screenshot near `rgb`, read back through ffmpeg as raw RGB.
std::int64_t PixelsNear(const std::filesystem::path& png, int width, int height, std::array<int, 3> rgb) {
    const TempDirectory scratch;
    Ffmpeg({"-i", png.string(), "-f", "rawvideo", "-pix_fmt", "rgb24", (scratch / "raw").string()});
    const std::string raw = ReadText(scratch / "raw");
    EXPECT_EQ(raw.size(), static_cast<std::size_t>(width) * height * 3);
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 2 < raw.size(); i += 3) {
        bool near = true;
        for (std::size_t c = 0; c < 3; ++c) {
            near = near && std::abs(static_cast<std::uint8_t>(raw[i + c]) - rgb[c]) <= 16;
        }
        count += near ? 1 : 0;
    }
    return count;
}

TEST_F(CliVerifyTest, ReportShowsThePlotInABrowser) {
    ASSERT_EQ(_exported.status, 0) << _exported.err;
    const std::filesystem::path page = _directory / "report.html";
    const ProcessResult verified = RunCli({"verify", _package.string(), "--report", page.string()});
    ASSERT_EQ(verified.status, 0) << verified.err;
    const std::string html = ReadText(page);
    EXPECT_THAT(html, HasSubstr("<svg"));
    EXPECT_THAT(html, testing::Not(HasSubstr("src=")));  // self-contained: nothing is fetched

    if (!testsupport::HaveProgram("chromium")) {
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): the page was not opened";
    }
    const std::filesystem::path shot = _directory / "report.png";
    std::vector<std::string> arguments{"chromium",
                                       "--headless",
                                       "--disable-gpu",
                                       "--disable-quic",
                                       "--no-first-run",
                                       "--disable-background-networking",
                                       "--disable-component-update",
                                       "--disable-sync",
                                       "--user-data-dir=" + (_directory / "profile").string(),
                                       "--screenshot=" + shot.string(),
                                       "--window-size=1100,900"};
    if (geteuid() == 0) {
        arguments.push_back("--no-sandbox");  // Chromium refuses to run as root with its sandbox
    }
    arguments.push_back("file://" + page.string());
    std::vector<std::string> command{"timeout", "120"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProcessResult shown = RunProgram(command);
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_TRUE(std::filesystem::exists(shot)) << shown.err;
    // The plot's blue frame sizes and its red budget line are on the page as drawn.
    EXPECT_GT(PixelsNear(shot, 1100, 900, {155, 185, 221}), 2000);  // small frames fill little, but never none
    EXPECT_GT(PixelsNear(shot, 1100, 900, {214, 39, 40}), 300);
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
