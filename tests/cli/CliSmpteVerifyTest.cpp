// SPDX-License-Identifier: MIT
// vantrel-dcp verify on SMPTE exports of the choices distributors ask for, beside dcpverify: neither
// finds an error, and what our verifier calls a profile finding is what dcpverify calls a Bv2.1
// error, one for one. Skips, saying why, when dcpverify is not built.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "cli/FarmTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Exports one shared clip through the command line once per table row, then lets our own verify
// command and dcpverify read the same package and compares both with the row's two expected lists.
// The clip is made once for the whole suite, and the skip check runs before each test body, so no
// export starts without the judge. A row's name serves both as the package's folder and as the
// test's name. Profile findings are matched as a sorted list of codes, dcpverify's lines one by
// one in the order it prints them.
struct JudgedExport {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> profile;  // our profile findings' codes, sorted
    // Matched by position and by substring, so the texts stand in the order dcpverify prints them.
    std::vector<std::string> bv21;     // what dcpverify says of them, one a finding
};

class SmpteVerifyTest : public testing::TestWithParam<JudgedExport> {
protected:
    // Runs before the first SetUp, so the clip is made even when the tests then skip. The tests
    // read it without changing it, which is what lets them share it.
    static void SetUpTestSuite() {
        _media = std::make_unique<TempDirectory>();
        MakeFarmClip(*_media / "clip.mov", 1);
    }
    static void TearDownTestSuite() { _media.reset(); }

    void SetUp() override {
        // A skip raised in SetUp also keeps GoogleTest from running the test body.
        if (!JudgeBuilt("dcpverify", {"--version"})) {
            GTEST_SKIP() << "dcpverify is not built in " VANTREL_SHARED_DIR "/judges (run its setup)";
        }
    }

    static inline std::unique_ptr<TempDirectory> _media;
};

TEST_P(SmpteVerifyTest, NoErrorAndTheProfileFindingsAgreeWithDcpverify) {
    const JudgedExport& c = GetParam();
    const TempDirectory dir;
    const fs::path package = dir / c.name;
    std::vector<std::string> arguments = {
        "export", (*_media / "clip.mov").string(), "-o", package.string(), "--standard", "smpte", "--audio-language",
        "en"};
    // The row's options follow the common ones, which every row shares.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult exported = RunCli(arguments);
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;

    const ProcessResult verified = RunCli({"verify", package.string()});
    // Profile findings do not fail the command or enter its totals: feature_without_credits has
    // two and still expects status 0 and "0 errors, 0 warnings".
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_THAT(verified.out, HasSubstr(package.string() + ": a SMPTE package\n"));
    EXPECT_THAT(verified.out, HasSubstr(package.string() + ": 0 errors, 0 warnings"));
    std::vector<std::string> profile;
    for (const std::string& line : LinesStartingWith(verified.out, "profile: ")) {
        // The prefix is 9 characters long and the code runs to the next colon: in "profile:
        // MissingMarker: ..." that colon is at 22, so 13 characters are taken. A code found twice
        // stays twice.
        profile.push_back(line.substr(9, line.find(':', 9) - 9));
    }
    std::sort(profile.begin(), profile.end());
    EXPECT_EQ(profile, c.profile) << verified.out;

    const ProcessResult dcpverify = RunProgram({JudgePath("dcpverify").string(), "-q", package.string()});
    EXPECT_EQ(dcpverify.status, 0) << dcpverify.out << dcpverify.err;
    // The match is on the start of a line, so "Bv2.1 error:" lines do not count here and are
    // compared below.
    EXPECT_TRUE(LinesStartingWith(dcpverify.out, "Error:").empty()) << dcpverify.out;
    EXPECT_TRUE(LinesStartingWith(dcpverify.out, "Warning:").empty()) << dcpverify.out;
    const std::vector<std::string> bv21 = LinesStartingWith(dcpverify.out, "Bv2.1 error:");
    // Fatal on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(bv21.size(), c.bv21.size()) << dcpverify.out;
    for (std::size_t i = 0; i < bv21.size(); ++i) {
        EXPECT_THAT(bv21[i], HasSubstr(c.bv21[i]));
    }
}

// Rows with two empty lists must pass without findings; the others each provoke one kind. Names
// become test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Exports, SmpteVerifyTest,
    testing::Values(
        JudgedExport{"feature_2k_flat_24_51", {"-s", "5.1", "--marker", "FFEC=0.5", "--marker", "FFMC=0.75"}, {}, {}},
        JudgedExport{
            "feature_without_credits", {"-s", "5.1"}, {"MissingMarker", "MissingMarker"}, {"no FFEC", "no FFMC"}},
        JudgedExport{"trailer_2k_scope_48_71", {"-c", "scope", "-r", "48", "-s", "7.1", "--kind", "trailer"}, {}, {}},
        JudgedExport{"trailer_4k_flat_24_51", {"--resolution", "4k", "-s", "5.1", "--kind", "trailer"}, {}, {}},
        JudgedExport{"trailer_4k_full_24_51",
                     {"--resolution", "4k", "-c", "full", "-s", "5.1", "--kind", "trailer"},
                     {"DisallowedPictureSize"},
                     {"4096x2160"}},
        JudgedExport{"short_2k_full_25_20",
                     {"-c", "full", "-r", "25", "-s", "stereo", "--kind", "short"},
                     {"DisallowedPictureSize"},
                     {"2048x1080"}},
        JudgedExport{"test_2k_flat_60_51",
                     {"-r", "60", "-s", "5.1", "--kind", "test"},
                     {"DisallowedFrameRate"},
                     {"is not allowed for 2K DCPs"}}),
    [](const testing::TestParamInfo<JudgedExport>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli::test
