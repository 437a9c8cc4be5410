// SPDX-License-Identifier: MIT
// vantrel-dcp verify and ClairMeta on the same packages: both flag track files named from a long
// odd title, a reel shorter than a second and frames averaging near 250 Mbit/s, and neither flags
// the names an export now makes of such a title.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr const char* kDeclaration = kClairMetaDeclarationError;

class CheckerAgreementTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=24", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000", "-t", "1", "-ac", "2", "-c:v", "mjpeg", "-q:v", "3",
                (*media / "clip.avi").string()});
        // Noise over the pattern: at quality 66 every frame reaches the byte budget.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1998x1080:rate=24,noise=alls=80:allf=t+u", "-t", "1", "-c:v",
                "ffv1", (*media / "grain.mkv").string()});
    }
    static void TearDownTestSuite() { media.reset(); }

    void SetUp() override {
        if (!judged) {
            judged = ClairMeta(fs::path(VANTREL_SHARED_DIR) / "fixtures" / "interop-package").has_value();
        }
        if (!*judged) {
            GTEST_SKIP() << "ClairMeta is not built in " VANTREL_SHARED_DIR "/judges (run its setup)";
        }
        ASSERT_FALSE(HasFailure());
    }

    static inline std::unique_ptr<TempDirectory> media;
    static inline std::optional<bool> judged;
    TempDirectory dir;
};

// A naming-convention title of 57 characters, with spaces, an accent, a Greek letter and the
// characters shells and Windows refuse; and the title the package takes from it.
const std::string kOddTitle = "Caf\xc3\xa9 \xce\xa9 (Cut): * ? \" < > | TheFilms_FTR-1_F_EN-XX_US-13_51";
const std::string kPackageTitle = "Caf\xc3\xa9_\xce\xa9_(Cut):_*_?_\"_<_>_|_TheFilms_FTR-1_F_EN-XX_US-13_51";

std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    }
    return escaped;
}

TEST_F(CheckerAgreementTest, NamesOfALongOddTitle) {
    const fs::path package = dir / kOddTitle;
    const ProcessResult exported = RunCli({"export", (*media / "clip.avi").string(), "-o", package.string()});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(exported.err, "");

    // What the export writes: short portable names, and the whole title in the documents.
    const ProcessResult verified = RunCli({"verify", package.string()});
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_THAT(verified.out, HasSubstr(": 0 errors, 0 warnings"));
    const std::optional<CheckerReport> judged = ClairMeta(package);
    ASSERT_TRUE(judged);
    EXPECT_THAT(judged->errors, Each(kDeclaration));
    EXPECT_THAT(judged->warnings, IsEmpty());
    const auto playlists = FilesLike(package, "CPL_", ".xml");
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_THAT(ReadText(playlists[0]),
                HasSubstr("<ContentTitleText>" + XmlEscaped(kPackageTitle) + "</ContentTitleText>"));

    // The same package with the track files named from the title as it is, as exports were.
    const fs::path old = dir / "old";
    fs::copy(package, old);
    std::string assetMap = ReadText(old / "ASSETMAP");
    for (const char* suffix : {"_video.mxf", "_audio.mxf"}) {
        const auto files = FilesLike(old, "", suffix);
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        const std::string renamed = kPackageTitle + name.substr(name.size() - 47);  // "_<asset id>_video.mxf"
        fs::rename(files[0], old / renamed);
        assetMap.replace(assetMap.find("<Path>" + name), 6 + name.size(), "<Path>" + XmlEscaped(renamed));
    }
    {
        std::ofstream file(old / "ASSETMAP", std::ios::binary | std::ios::trunc);
        file << assetMap;
    }
    const ProcessResult oldVerified = RunCli({"verify", old.string()});
    EXPECT_EQ(oldVerified.status, 1) << oldVerified.out;
    EXPECT_THAT(oldVerified.out, HasSubstr(": 4 errors, 0 warnings"));
    EXPECT_THAT(oldVerified.out, HasSubstr("error: OverlongAssetPath: "));
    EXPECT_THAT(oldVerified.out, HasSubstr("is 104 characters long, more than the 100 a path may have"));
    EXPECT_THAT(oldVerified.out, HasSubstr("error: NonportableAssetPath: "));
    EXPECT_THAT(oldVerified.out, HasSubstr("holds '\"', '(', ')', '*', ':', '<', '>', '?', '|', "
                                           "'\xc3\xa9', '\xce\xa9'"));
    const std::optional<CheckerReport> oldJudged = ClairMeta(old);
    ASSERT_TRUE(oldJudged);
    EXPECT_THAT(oldJudged->errors, Contains("Path >100 characters: 104").Times(2));
    EXPECT_THAT(oldJudged->errors,
                Contains("Invalid characters in path: \", (, ), *, :, <, >, ?, |, \xc3\xa9, \xce\xa9").Times(2));
}

TEST_F(CheckerAgreementTest, OneFrameReel) {
    const fs::path package = dir / "One_Frame";
    const ProcessResult exported =
        RunCli({"export", (*media / "clip.avi").string(), "-o", package.string(), "--duration", "0.042"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(exported.err,
              "vantrel-dcp: warning: the reel lasts 1 frame (00:00:00.041), less than the one second (24 frames) a "
              "reel must last: checkers call it an error, and servers may refuse it\n");

    const ProcessResult verified = RunCli({"verify", package.string()});
    EXPECT_EQ(verified.status, 1) << verified.out;
    EXPECT_THAT(verified.out, HasSubstr(": 1 error, 0 warnings"));
    EXPECT_THAT(verified.out, HasSubstr("error: ShortReel: CPL_"));
    EXPECT_THAT(verified.out, HasSubstr(" lasts 1 frame at 24 1 (0.042 s; MainPicture urn:uuid:"));
    const std::optional<CheckerReport> judged = ClairMeta(package);
    ASSERT_TRUE(judged);
    EXPECT_THAT(judged->errors, Contains("Reel 1 last less than one second"));
}

TEST_F(CheckerAgreementTest, GrainAtTheHighestQualityAveragesNear250Mbits) {
    const fs::path package = dir / "Grain";
    const ProcessResult exported =
        RunCli({"export", (*media / "grain.mkv").string(), "-o", package.string(), "--quality", "66"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;

    const ProcessResult verified = RunCli({"verify", package.string()});
    EXPECT_EQ(verified.status, 0) << verified.out;  // a warning
    EXPECT_THAT(verified.out, HasSubstr(": 0 errors, 1 warning"));
    EXPECT_THAT(verified.out, HasSubstr("warning: ExcessiveAverageBitRate: "));
    EXPECT_THAT(verified.out, HasSubstr("the 24 frames average 249.99 Mbit/s, above the safe average of 245 Mbit/s"));
    const std::optional<CheckerReport> judged = ClairMeta(package);
    ASSERT_TRUE(judged);
    EXPECT_THAT(judged->errors, Each(kDeclaration));
    EXPECT_THAT(judged->warnings, Contains("Exceed DCI safe average bitrate (245.0 Mb/s) : 249.99 Mb/s"));
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
