// The verifier on SMPTE packages: another tool's and one of our writers' have no finding; what
// only the Bv2.1 profile asks is a profile finding; copies of ours, each damaged in one way, each
// give exactly the findings that damage causes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "verify/PackageVerifier.h"
#include "verify/VerifierFixture.h"
#include "verify/VerifyTestSupport.h"

namespace vantrel::verify::test {
namespace {

namespace fs = std::filesystem;

class SmpteVerifierTest : public VerifierTest {};

TEST_F(SmpteVerifierTest, OtherToolsPackageHasNoFinding) {
    const fs::path package = fs::path(VANTREL_SHARED_DIR) / "fixtures" / "smpte-package";
    if (!fs::exists(package)) {
        GTEST_SKIP() << "no fixture package at " << package << " (the shared folder is absent)";
    }
    const VerificationResult result = PackageVerifier(package).Verify();
    EXPECT_TRUE(result.notes.empty()) << Describe(result.notes);
    EXPECT_EQ(result.standard, base::Standard::Smpte);
    ASSERT_EQ(result.pictures.size(), 1u);
    EXPECT_EQ(result.pictures[0].frameBytes.size(), 24u);
}

TEST_F(SmpteVerifierTest, OurSmptePackageHasNoFinding) {
    const VerificationResult result = PackageVerifier(SmptePackage()).Verify();
    EXPECT_TRUE(result.notes.empty()) << Describe(result.notes);
    EXPECT_EQ(result.standard, base::Standard::Smpte);
    EXPECT_EQ(PackageVerifier(ExportedPackage()).Verify().standard, base::Standard::Interop);
}

// Packages of other choices: only what the profile does not allow is found, as a profile finding.
TEST_F(SmpteVerifierTest, WhatOnlyTheProfileAsksIsAProfileFinding) {
    struct Case {
        const char* name;
        SmpteChoices choices;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Trailer48", {48, 48, packaging::ContentKind::Trailer, {}}, {}},
        {"Test60", {60, 60, packaging::ContentKind::Test, {}}, {"profile DisallowedFrameRate"}},
        {"Short30", {30, 30, packaging::ContentKind::Short, {}}, {"profile DisallowedFrameRate"}},
        {"FeatureWithoutCredits",
         {24, 24, packaging::ContentKind::Feature, {}},
         {"profile MissingMarker", "profile MissingMarker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory directory;
        MakeSmptePackage(directory / c.name, c.choices);
        const VerificationResult result = PackageVerifier(directory / c.name).Verify();
        EXPECT_EQ(Kinds(result.notes), c.expected) << Describe(result.notes);
        EXPECT_FALSE(result.HasErrors());
    }
}

// Replaces what the one group of `pattern` matches, at its first match, with `replacement`.
void EditFile(const fs::path& path, const std::string& pattern, const std::string& replacement) {
    std::string text = ReadText(path);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex(pattern))) << "no '" << pattern << "' in " << path;
    text.replace(static_cast<std::size_t>(match.position(1)), static_cast<std::size_t>(match.length(1)), replacement);
    WriteText(path, text);
}

// Edits a document where the group of `pattern` matches, then brings the digests in line.
std::function<void(const fs::path&)> Edit(const std::string& document, const std::string& pattern,
                                          const std::string& replacement) {
    return [=](const fs::path& package) {
        EditFile(document == "ASSETMAP.xml" ? package / document : PackageFile(package, document, true), pattern,
                 replacement);
        Repack(package);
    };
}

// Replaces every `from` in a track file with `to`, bytes of one length, then brings the digests in line.
std::function<void(const fs::path&)> Patch(const std::string& suffix, const std::string& from, const std::string& to) {
    return [=](const fs::path& package) {
        const fs::path file = PackageFile(package, suffix);
        std::string bytes = ReadText(file);
        std::size_t count = 0;
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
            bytes.replace(at, from.size(), to);
            ++count;
        }
        ASSERT_GT(count, 0u) << "nothing to patch in " << file;
        WriteText(file, bytes);
        Repack(package);
    };
}

const std::string kSmpteOpAtom("\x06\x0e\x2b\x34\x04\x01\x01\x02\x0d\x01\x02\x01\x10\x00\x00\x00", 16);
const std::string kInteropOpAtom("\x06\x0e\x2b\x34\x04\x01\x01\x01\x0d\x01\x02\x01\x10\x00\x00\x00", 16);
const std::string kConfiguration4("\x06\x0e\x2b\x34\x04\x01\x01\x0b\x04\x02\x02\x10\x03\x01\x04\x00", 16);
const std::string kConfiguration3("\x06\x0e\x2b\x34\x04\x01\x01\x0b\x04\x02\x02\x10\x03\x01\x03\x00", 16);

const DamageCase kDamages[] = {
    // The documents' structure and values, as their schemas have them.
    {"PackingListWithoutIssueDate", Edit("PKL_", "(<IssueDate>[^<]*</IssueDate>)", ""), {"error MalformedDocument"}},
    {"AssetMapOutOfOrder",
     Edit("ASSETMAP.xml", "(<Creator>[^<]*</Creator>\\s*<VolumeCount>1</VolumeCount>)",
          "<VolumeCount>1</VolumeCount><Creator>Vantrel</Creator>"),
     {"error MalformedDocument"}},
    {"PlaylistDateWithoutTime", Edit("CPL_", "<IssueDate>[0-9-]+(T[^<]*)<", ""), {"error MalformedDocument"}},
    {"ElementTheSchemaDoesNotAllow", Edit("PKL_", "(<AssetList>)", "<Extra/><AssetList>"), {"error MalformedDocument"}},
    {"MalformedReelId", Edit("CPL_", "<Reel>\\s*<Id>urn:uuid:()", "x"), {"error MalformedIdentifier"}},
    {"ContentKindCapitalised", Edit("CPL_", "<ContentKind>(feature)<", "Feature"), {"error MalformedDocument"}},
    {"PackingListOfInterop",
     Edit("PKL_", "(http://www.smpte-ra.org/schemas/429-8/2007/PKL)",
          "http://www.digicine.com/PROTO-ASDCP-PKL-20040311#"),
     {"error MismatchedStandard"}},
    {"AssetMapMissing",
     [](const fs::path& package) { fs::remove(package / "ASSETMAP.xml"); },
     {"error MissingDocument"}},
    // The playlist's hashes and composition against the track files.
    {"PlaylistHashOfAnotherFile",
     [](const fs::path& package) {
         EditFile(PackageFile(package, "CPL_", true), "<MainSound>[\\s\\S]*?<Hash>([^<]*)<",
                  "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
         Repack(package, false);
     },
     {"error MismatchedHash"}},
    {"StoredAreaOfAnotherPicture",
     Edit("CPL_", "<meta:MainPictureStoredArea>\\s*<meta:Width>(1998)<", "2048"),
     {"error MismatchedCompositionMetadata"}},
    {"ActiveAreaLargerThanThePicture",
     Edit("CPL_", "<meta:MainPictureActiveArea>\\s*<meta:Width>\\d+</meta:Width>\\s*<meta:Height>(1080)<", "1090"),
     {"error MismatchedCompositionMetadata"}},
    {"SampleRateOfAnotherSound",
     Edit("CPL_", "<meta:MainSoundSampleRate>(48000) 1<", "96000"),
     {"error MismatchedCompositionMetadata"}},
    {"SoundConfigurationOf71",
     Edit("CPL_", "(51/L,R,C,LFE,Ls,Rs)", "71/L,R,C,LFE,Lss,Rss,Lrs,Rrs"),
     {"error MismatchedSoundConfiguration", "error MismatchedSoundConfiguration"}},
    {"SoundConfigurationWithChannelsSwapped",
     Edit("CPL_", "(51/L,R,C,LFE,Ls,Rs)", "51/R,L,C,LFE,Ls,Rs"),
     {"error MismatchedSoundConfiguration"}},
    {"SoundLanguageOtherThanTheLabels",
     Edit("CPL_", "<Language>(en)<", "fr"),
     {"warning MismatchedSoundConfiguration"}},
    {"MarkerOutsideTheReel", Edit("CPL_", "<Label>FFMC</Label>\\s*<Offset>(22)<", "24"), {"error MisplacedMarker"}},
    {"LastCreditsBeforeTheFirst",
     Edit("CPL_", "(<MarkerList>)", "<MarkerList><Marker><Label>LFEC</Label><Offset>10</Offset></Marker>"),
     {"error MisplacedMarker"}},
    {"MarkerTheStandardDoesNotName",
     Edit("CPL_", "<Label>(FFMC)<", "FFXX"),
     {"error MalformedDocument", "profile MissingMarker"}},
    // What only the profile asks.
    {"NoProfileInTheMetadata",
     Edit("CPL_", "(<meta:ExtensionMetadataList>[\\s\\S]*</meta:ExtensionMetadataList>)", ""),
     {"profile MissingProfileMetadata"}},
    {"NoHashOfTheSound",
     Edit("CPL_", "<MainSound>[\\s\\S]*?(<Hash>[^<]*</Hash>)", ""),
     {"profile MissingPlaylistHash"}},
    {"AnnotationOtherThanTheTitle",
     Edit("CPL_", "<AnnotationText>(Verify_SMPTE)<", "Other"),
     {"profile MismatchedTitle"}},
    {"FirstFrameMarkerAtZero", Edit("CPL_", "<Label>FFOC</Label>\\s*<Offset>(1)<", "0"), {"profile MisplacedMarker"}},
    // The track files.
    {"InteropTrackFile", Patch("_audio.mxf", kSmpteOpAtom, kInteropOpAtom), {"error MismatchedStandard"}},
    {"ChannelConfiguration3",
     Patch("_audio.mxf", kConfiguration4, kConfiguration3),
     {"profile MismatchedSoundConfiguration"}},
    {"TwoGuardBitsAt2K",
     Patch("_video.mxf", std::string("\xff\x5c\x00\x23\x22", 5), std::string("\xff\x5c\x00\x23\x42", 5)),
     {"profile NonconformingCodestream"}},
};

// One test over the whole table, so that one package serves every case.
TEST_F(SmpteVerifierTest, EachDamageGivesItsOwnFindings) {
    ExpectEachDamagesFindings(SmptePackage(), "Verify_SMPTE", kDamages);
}

}  // namespace
}  // namespace vantrel::verify::test
