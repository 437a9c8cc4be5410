// The verifier on a package with Interop subtitles: none of its own findings, then copies damaged
// in one way each (and repacked, as a tool that wrote them would) give exactly that damage's notes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "verify/PackageVerifier.h"
#include "verify/VerifierFixture.h"
#include "verify/VerifyTestSupport.h"

namespace vantrel::verify::test {
namespace {

namespace fs = std::filesystem;

class SubtitleVerifierTest : public VerifierTest {};

fs::path FileLike(const fs::path& package, const std::string& suffix) {
    for (const auto& entry : fs::recursive_directory_iterator(package)) {
        if (entry.path().filename().string().ends_with(suffix)) {
            return entry.path();
        }
    }
    ADD_FAILURE() << "no " << suffix << " in " << package;
    return {};
}

// A SMPTE package's subtitles: the document in the track file is checked as an Interop one is. The
// profile's own findings of a feature without markers are no concern of the subtitles.
TEST_F(SubtitleVerifierTest, OurSmpteSubtitlesHaveNoFindingAndTheirLanguageIsChecked) {
    const VerificationResult intact = PackageVerifier(SmpteSubtitledPackage()).Verify();
    EXPECT_FALSE(intact.HasErrors()) << Describe(intact.notes);
    for (const VerificationNote& note : intact.notes) {
        EXPECT_EQ(note.file.find("_sub.mxf"), std::string::npos) << Describe(intact.notes);
    }
    TempDirectory copy;
    const fs::path package = copy / "Damaged";
    fs::copy(SmpteSubtitledPackage(), package, fs::copy_options::recursive);
    ReplaceInFile(PackageFile(package, "CPL_", true), "<Language>fr</Language>", "<Language>de</Language>");
    Repack(package);
    const VerificationResult damaged = PackageVerifier(package).Verify();
    std::vector<std::string> expected = Kinds(intact.notes);
    expected.push_back("warning MismatchedLanguage");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Kinds(damaged.notes), expected) << Describe(damaged.notes);
}

TEST_F(SubtitleVerifierTest, OurSubtitledExportHasNoFinding) {
    const VerificationResult result = PackageVerifier(SubtitledPackage()).Verify();
    EXPECT_TRUE(result.notes.empty()) << Describe(result.notes);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& package)> apply;
    std::vector<std::string> kinds;
    bool afterRepack = false;  // a damage the packing list and asset map cannot be brought in line with
};

void InDocument(const fs::path& package, const std::string& from, const std::string& to) {
    ReplaceInFile(FileLike(package, "_sub.xml"), from, to);
}

const std::string kSecondCue = "TimeIn=\"00:00:04:125\" TimeOut=\"00:00:04:225\"";

class SubtitleDamageTest : public VerifierTest, public testing::WithParamInterface<Damage> {};

TEST_P(SubtitleDamageTest, GivesExactlyItsNotes) {
    TempDirectory copy;
    const fs::path package = copy / "Damaged";
    fs::copy(SubtitledPackage(), package, fs::copy_options::recursive);
    if (!GetParam().afterRepack) {
        GetParam().apply(package);
    }
    Repack(package);
    if (GetParam().afterRepack) {
        GetParam().apply(package);
    }
    const VerificationResult result = PackageVerifier(package).Verify();
    EXPECT_EQ(Kinds(result.notes), GetParam().kinds) << Describe(result.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SubtitleDamageTest,
    testing::Values(
        Damage{"PastTheReel",
               [](const fs::path& p) { InDocument(p, kSecondCue, "TimeIn=\"00:00:04:125\" TimeOut=\"00:00:05:001\""); },
               {"error MisplacedSubtitle"}},
        Damage{"EndsBeforeItStarts",
               [](const fs::path& p) { InDocument(p, kSecondCue, "TimeIn=\"00:00:04:125\" TimeOut=\"00:00:04:100\""); },
               {"error MalformedSubtitle"}},
        Damage{"NotATime",
               [](const fs::path& p) { InDocument(p, "TimeOut=\"00:00:04:225\"", "TimeOut=\"4.9\""); },
               {"error MalformedSubtitle"}},
        Damage{"NotWellFormed",
               [](const fs::path& p) { InDocument(p, "</DCSubtitle>", "</DCSubtitl>"); },
               {"error MalformedSubtitle"}},
        Damage{"NoLanguage",
               [](const fs::path& p) { InDocument(p, "<Language>fr</Language>", ""); },
               {"error MalformedSubtitle"}},
        Damage{"OtherLanguage",
               [](const fs::path& p) { InDocument(p, "<Language>fr</Language>", "<Language>de</Language>"); },
               {"warning MismatchedLanguage"}},
        Damage{"OtherIdentifier",
               [](const fs::path& p) {
                   const std::string text = ReadText(FileLike(p, "_sub.xml"));
                   const std::size_t at = text.find("<SubtitleID>") + 12;
                   InDocument(p, text.substr(at, 8), "00000000");
               },
               {"error MismatchedIdentifier"}},
        Damage{"FontGone",
               [](const fs::path& p) { fs::remove(FileLike(p, ".ttf")); },
               {"error MissingAsset", "error MissingFont"},
               true},
        Damage{"ThreeAtOnce",
               [](const fs::path& p) {
                   const std::string text = ReadText(FileLike(p, "_sub.xml"));
                   const std::size_t start = text.find("    <Subtitle ");
                   const std::size_t end = text.find("</Subtitle>", start) + 13;
                   std::string cue = text.substr(start, end - start);
                   cue.replace(cue.find("TimeOut=\"00:00:04:125\""), 22, "TimeOut=\"00:00:04:200\"");
                   InDocument(p, "    <Subtitle ", cue + cue + "    <Subtitle ");
               },
               {"error OverlappingSubtitles"}},
        Damage{"FourLines",
               [](const fs::path& p) {
                   InDocument(p, ">Deux</Text>",
                              ">Deux</Text><Text VAlign=\"top\" VPosition=\"8\">a</Text><Text VAlign=\"top\" "
                              "VPosition=\"14\">b</Text><Text VAlign=\"top\" VPosition=\"20\">c</Text>");
               },
               {"warning NonconformingSubtitle"}},
        Damage{"NotPackedAsSubtitle",
               [](const fs::path& p) {
                   ReplaceInFile(PackageFile(p, "PKL_", true), "text/xml;asdcpKind=Subtitle", "text/xml;asdcpKind=CPL");
               },
               {"error MalformedDocument", "error MismatchedAssetType"}}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::verify::test
