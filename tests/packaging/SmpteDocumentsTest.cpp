// The SMPTE documents of whole packages: validated by xmllint against the SMPTE schemas (the
// playlist with its ST 429-16 and ISDCF extensions), their digests by sha1sum, read back by a DOM
// reader for what the schemas leave open (the profile's metadata, the markers, the header order).
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "base/Exception.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/SHA1Algorithm.h"

namespace vantrel::packaging::test {
namespace {

namespace fs = std::filesystem;

// The identifiers a SMPTE package draws, in the order the writer draws them.
constexpr const char* kVersionId = "50000000-0000-4000-8000-000000000005";
constexpr const char* kMarkersId = "60000000-0000-4000-8000-000000000006";
constexpr const char* kMetadataId = "70000000-0000-4000-8000-000000000007";

// Identifiers are handed out by position, so this list must follow the drawing order exactly. If a
// package makes the writer skip one, each later element receives the identifier before its own, so
// tests that compare identifiers use a package with every part present.
PackagingSources SmpteSources() {
    return FixedSources({UuidFromText(kPklId), UuidFromText(kCplId), UuidFromText(kVersionId), UuidFromText(kReelId),
                         UuidFromText(kMarkersId), UuidFromText(kMetadataId), UuidFromText(kAssetMapId)},
                        GoldenMoment());
}

// The names contain the fixed identifiers, so a test using SmpteSources can open these files
// directly without searching the directory.
const std::string kCplFile = std::string("CPL_") + kCplId + ".xml";
const std::string kPklFile = std::string("PKL_") + kPklId + ".xml";

// A package of the given picture and sound, in SMPTE.
struct Shape {
    // The cases below initialize this by position: width, height, rate, channels, video, audio.
    // The rate is the numerator of the edit rate; its denominator stays 1, as MakePackage sets it.
    std::int32_t width = 1998;
    std::int32_t height = 1080;
    std::int64_t rate = 24;
    std::int32_t channels = 6;
    bool video = true;
    bool audio = true;
};

TestPackage SmptePackage(const fs::path& parent, const std::wstring& name, const Shape& shape) {
    // The durations come from here and are not changed below: 48 picture frames and 47 sound edit
    // units, which makes the sound the shorter track.
    TestPackage package = MakePackage(parent, name, shape.video, shape.audio, GoldenPictureBytes(), GoldenSoundBytes());
    package.info.composition.standard = base::Standard::Smpte;
    // The standard is set on the composition and on each track description that is present; the
    // description of an absent track stays zero.
    if (shape.video) {
        package.picture.width = shape.width;
        package.picture.height = shape.height;
        package.picture.aspectRatio = static_cast<float>(shape.width) / static_cast<float>(shape.height);
        package.picture.editRateNumerator = shape.rate;
        package.picture.standard = base::Standard::Smpte;
    }
    // The block alignment has to follow the channel count: a 24-bit sample takes 3 bytes, so 6
    // channels give 18 and 8 channels give 24.
    if (shape.audio) {
        package.sound.editRateNumerator = shape.rate;
        package.sound.channelCount = shape.channels;
        package.sound.blockAlign = 3 * shape.channels;
        package.sound.standard = base::Standard::Smpte;
    }
    return package;
}

// Each call creates new sources, so every package written here starts from the first identifier
// and the same moment. No hash object is passed in; the test that counts digests supplies its own.
void WriteSmpte(const TestPackage& package) {
    InteropXmlWriter(package.picture, package.sound, nullptr, SmpteSources()).Write(package.info);
}

// The reference points into the given tree, so the caller must keep the document in a variable
// while using it.
const XmlNode& ReelAssetList(const XmlNode& cpl) { return cpl.Child("ReelList").Child("Reel").Child("AssetList"); }

// Validation needs both the schema folder and the program, so lacking either one skips the schema
// tests instead of failing them.
bool SchemasAvailable() { return !SharedDir().empty() && HaveProgram("xmllint"); }

// ---- schemas, over the containers, rates and sound layouts ----

struct SchemaCase {
    const char* label;
    std::wstring name;
    Shape shape;
    std::vector<ReelMarker> markers;
    std::string soundConfiguration;  // empty: the package has no composition metadata
};

class SmpteSchemaTest : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(SmpteSchemaTest, EveryDocumentValidatesAndStatesThePictureAndSound) {
    if (!SchemasAvailable()) {
        GTEST_SKIP() << "xmllint or the shared schemas (" << (SharedDirectory() / "xsd").string()
                     << ") are not available";
    }
    const SchemaCase& c = GetParam();
    TempDirectory temp;
    TestPackage package = SmptePackage(temp.Path(), c.name, c.shape);
    package.info.composition.markers = c.markers;
    package.info.composition.audioLanguage = "en-US";
    WriteSmpte(package);

    // The volume index is validated against the asset map schema, which therefore appears twice.
    for (const auto& [schema, file] :
         std::vector<std::pair<std::string, std::string>>{{"SMPTE-CPL-with-metadata.xsd", kCplFile},
                                                          {"SMPTE-429-8-2006-PKL.xsd", kPklFile},
                                                          {"SMPTE-429-9-2007-AM.xsd", "ASSETMAP.xml"},
                                                          {"SMPTE-429-9-2007-AM.xsd", "VOLINDEX.xml"}}) {
        // The problems are collected per document, so a failure names the file and lists
        // everything xmllint reported about it.
        const std::vector<std::string> problems = SchemaProblems(schema, package.directory / file);
        EXPECT_TRUE(problems.empty()) << file << ": " << ::testing::PrintToString(problems);
    }

    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    const XmlNode& assets = ReelAssetList(cpl);
    // Rates are written as numerator and denominator separated by a space, so 48 frames per second
    // is "48 1".
    const std::string rate = std::to_string(c.shape.rate) + " 1";
    if (c.shape.video) {
        const XmlNode& picture = assets.Child("MainPicture");
        EXPECT_EQ(picture.Text("EditRate"), rate);
        EXPECT_EQ(picture.Text("FrameRate"), rate);
        // The ratio is expected as the two pixel dimensions, such as "1998 1080", not as the
        // decimal value held in the picture description.
        EXPECT_EQ(picture.Text("ScreenAspectRatio"),
                  std::to_string(c.shape.width) + " " + std::to_string(c.shape.height));
    }
    if (c.shape.audio) {
        EXPECT_EQ(assets.Child("MainSound").Text("EditRate"), rate);
        EXPECT_EQ(assets.Child("MainSound").Text("Language"), "en-US");
    }
    const XmlNode* metadata = assets.Find("CompositionMetadataAsset");
    ASSERT_EQ(metadata != nullptr, c.shape.video);
    if (metadata != nullptr) {
        EXPECT_EQ(metadata->Text("EditRate"), rate);
        EXPECT_EQ(metadata->Text("MainSoundConfiguration"), c.soundConfiguration);
        EXPECT_EQ(metadata->Text("MainSoundSampleRate"), "48000 1");
        // Both areas are expected to equal the full picture size, so the stored frame has no
        // inactive border.
        for (const char* area : {"MainPictureStoredArea", "MainPictureActiveArea"}) {
            EXPECT_EQ(metadata->Child(area).Text("Width"), std::to_string(c.shape.width)) << area;
            EXPECT_EQ(metadata->Child(area).Text("Height"), std::to_string(c.shape.height)) << area;
        }
    }
}

// Empty braces for the shape mean its defaults: 1998 x 1080, 24 frames per second and 6 channels.
// Eight channels change the sound configuration to the 71 layout, while two channels keep the 51
// prefix and list just L,R. The last case puts markup characters and non-ASCII letters into the
// directory name, from which the title is derived, so escaping and encoding are tested too.
INSTANTIATE_TEST_SUITE_P(
    Packages, SmpteSchemaTest,
    ::testing::Values(
        SchemaCase{"flat_2k_24_51_markers", L"Pkg", {}, {{"FFEC", 40}, {"FFMC", 41}}, "51/L,R,C,LFE,Ls,Rs"},
        SchemaCase{"scope_2k_48_71", L"Pkg", {2048, 858, 48, 8}, {}, "71/L,R,C,LFE,Lss,Rss,Lrs,Rrs"},
        SchemaCase{"flat_4k_24_51", L"Pkg", {3996, 2160, 24, 6}, {}, "51/L,R,C,LFE,Ls,Rs"},
        SchemaCase{"full_4k_24_51", L"Pkg", {4096, 2160, 24, 6}, {}, "51/L,R,C,LFE,Ls,Rs"},
        SchemaCase{"full_2k_25_20", L"Pkg", {2048, 1080, 25, 2}, {}, "51/L,R"},
        SchemaCase{"flat_2k_60_51", L"Pkg", {1998, 1080, 60, 6}, {{"LFOC", 20}}, "51/L,R,C,LFE,Ls,Rs"},
        SchemaCase{"video_only", L"Pkg", {1998, 1080, 24, 0, true, false}, {}, ""},
        SchemaCase{"audio_only", L"Pkg", {1998, 1080, 24, 6, false, true}, {}, ""},
        SchemaCase{"neither", L"Pkg", {1998, 1080, 24, 0, false, false}, {}, ""},
        SchemaCase{"markup_non_ascii_title", L"A&B <C> Caf\u00e9 \u6620\u753b", {}, {}, "51/L,R,C,LFE,Ls,Rs"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- what the schemas leave open ----

TEST(SmpteDocuments, FormNamespacesHeaderOrderAndTypes) {
    TempDirectory temp;
    TestPackage package = SmptePackage(temp.Path(), L"Form", {});
    package.info.composition.kind = ContentKind::Trailer;
    package.info.composition.fullTitle = L"Form, the full title";
    WriteSmpte(package);

    const std::set<std::string> documents = {kCplFile, kPklFile, "ASSETMAP.xml", "VOLINDEX.xml"};
    for (const std::string& name : documents) {
        // The closing "?>" is part of the compared text, so any further attribute in the
        // declaration fails the check.
        EXPECT_TRUE(ReadBytes(package.directory / name).starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
            << name << ": readers of SMPTE packages refuse standalone=\"yes\"";
    }
    // These names without an extension are the ones an Interop package uses; a SMPTE package must
    // not contain them as well.
    EXPECT_FALSE(fs::exists(package.directory / "ASSETMAP"));
    EXPECT_FALSE(fs::exists(package.directory / "VOLINDEX"));

    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    EXPECT_EQ(cpl.namespaceUri, "http://www.smpte-ra.org/schemas/429-7/2006/CPL");
    EXPECT_EQ(cpl.Text("ContentKind"), "trailer");
    EXPECT_EQ(cpl.Text("AnnotationText"), cpl.Text("ContentTitleText"));
    EXPECT_EQ(cpl.Child("ContentVersion").ChildNames(), (std::vector<std::string>{"Id", "LabelText"}));
    EXPECT_EQ(cpl.Child("ContentVersion").Text("Id"), std::string("urn:uuid:") + kVersionId);
    EXPECT_EQ(cpl.Child("ReelList").Child("Reel").Text("Id"), std::string("urn:uuid:") + kReelId);

    const XmlNode& assets = ReelAssetList(cpl);
    // The whole list is compared, so the order counts: markers first, metadata last. The test
    // gives no markers, so MainMarkers is here because of the ones the writer adds itself.
    EXPECT_EQ(assets.ChildNames(),
              (std::vector<std::string>{"MainMarkers", "MainPicture", "MainSound", "CompositionMetadataAsset"}));
    EXPECT_EQ(assets.Child("MainMarkers").Text("Id"), std::string("urn:uuid:") + kMarkersId);
    EXPECT_EQ(assets.Child("MainPicture").ChildNames(),
              (std::vector<std::string>{"Id", "AnnotationText", "EditRate", "IntrinsicDuration", "EntryPoint",
                                        "Duration", "Hash", "FrameRate", "ScreenAspectRatio"}));
    EXPECT_EQ(assets.Child("MainSound").ChildNames(),
              (std::vector<std::string>{"Id", "AnnotationText", "EditRate", "IntrinsicDuration", "EntryPoint",
                                        "Duration", "Hash"}))
        << "no Language when the audio language is not known";
    const XmlNode& metadata = assets.Child("CompositionMetadataAsset");
    EXPECT_EQ(metadata.namespaceUri, "http://www.smpte-ra.org/schemas/429-16/2014/CPL-Metadata");
    EXPECT_EQ(metadata.Child("Id").namespaceUri, cpl.namespaceUri) << "the generic asset's elements stay in 429-7";
    EXPECT_EQ(metadata.Text("Id"), std::string("urn:uuid:") + kMetadataId);
    // The picture has 48 frames and the sound 47 edit units, so 47 is expected.
    EXPECT_EQ(metadata.Text("IntrinsicDuration"), "47") << "the reel plays the shorter track";
    EXPECT_EQ(metadata.Text("FullContentTitleText"), "Form, the full title");
    EXPECT_EQ(metadata.Text("VersionNumber"), "1");
    const XmlNode& extension = metadata.Child("ExtensionMetadataList").Child("ExtensionMetadata");
    EXPECT_EQ(extension.Text("Name"), "Application");
    EXPECT_EQ(extension.Child("PropertyList").Child("Property").Text("Name"), "DCP Constraints Profile");
    EXPECT_EQ(extension.Child("PropertyList").Child("Property").Text("Value"), "SMPTE-RDD-52:2020-Bv2.1");
    // The raw bytes are searched because XmlNode keeps no attributes. This also pins the prefix
    // and the spelling of the start tag.
    EXPECT_NE(ReadBytes(package.directory / kCplFile)
                  .find("<meta:ExtensionMetadata scope=\"http://isdcf.com/ns/cplmd/app\">"),
              std::string::npos);

    const XmlNode pkl = ReadXmlDocument(package.directory / kPklFile);
    EXPECT_EQ(pkl.namespaceUri, "http://www.smpte-ra.org/schemas/429-8/2007/PKL");
    EXPECT_EQ(pkl.Text("AnnotationText"), cpl.Text("ContentTitleText"));
    std::vector<std::string> types;
    for (const PklEntry& entry : PklEntries(pkl)) {
        types.push_back(entry.type);
    }
    // The two track files come first and the playlist last, the order the digest test relies on
    // when it indexes the entries.
    EXPECT_EQ(types, (std::vector<std::string>{"application/mxf", "application/mxf", "text/xml"}));

    const XmlNode assetMap = ReadXmlDocument(package.directory / "ASSETMAP.xml");
    EXPECT_EQ(assetMap.namespaceUri, "http://www.smpte-ra.org/schemas/429-9/2007/AM");
    EXPECT_EQ(assetMap.ChildNames(), (std::vector<std::string>{"Id", "AnnotationText", "Creator", "VolumeCount",
                                                               "IssueDate", "Issuer", "AssetList"}));
    EXPECT_EQ(assetMap.Text("Id"), std::string("urn:uuid:") + kAssetMapId);
    const std::vector<AssetMapEntry> entries = AssetMapEntries(assetMap);
    // Three assets from the packing list and the packing list itself. The assertion stops the test
    // here, before the entries are indexed.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].path, kPklFile);
    EXPECT_TRUE(entries[0].packingList);
    // Compared with the asset map's namespace, which was checked against its literal value above.
    EXPECT_EQ(ReadXmlDocument(package.directory / "VOLINDEX.xml").namespaceUri, assetMap.namespaceUri);
}

TEST(SmpteDocuments, ThePlaylistCarriesThePackingListsDigestsAndEveryFileIsReadOnce) {
    // Counts digests by their Initialize calls and passes the work on to SHA1Algorithm, so the
    // digests stay real and can be compared with those of the external tools.
    struct CountingHash : packaging::HashAlgorithm {
        packaging::SHA1Algorithm inner;
        int files = 0;
        void Initialize() override {
            ++files;
            inner.Initialize();
        }
        void Update(const std::uint8_t* bytes, std::uint64_t count) override { inner.Update(bytes, count); }
        std::vector<std::uint8_t> Finish() override { return inner.Finish(); }
    } hash;
    TempDirectory temp;
    // Neither size is a multiple of 4096, so both files end in a partial block. Different seeds
    // and sizes give different digests, so swapped hashes would be noticed.
    TestPackage package =
        MakePackage(temp.Path(), L"Digests", true, true, PatternBytes(70001, 21), PatternBytes(4099, 22));
    package.info.composition.standard = base::Standard::Smpte;
    InteropXmlWriter(package.picture, package.sound, &hash, SmpteSources()).Write(package.info);
    // The track digests appear in both the playlist and the packing list, so a count of three
    // shows that they are carried over and not computed again. The packing list itself is not
    // digested.
    EXPECT_EQ(hash.files, 3) << "picture, sound and playlist, each once";

    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    const XmlNode& assets = ReelAssetList(cpl);
    // The parsed tree ends with this statement, so below it only the copied values of the entries
    // may be used, not their node pointers.
    const std::vector<PklEntry> entries = PklEntries(ReadXmlDocument(package.directory / kPklFile));
    ASSERT_EQ(entries.size(), 3u);
    // The playlist is first checked against the external tools, then the packing list against the
    // playlist, so both are tied to the bytes on disk.
    EXPECT_EQ(assets.Child("MainPicture").Text("Hash"), Sha1Base64Of(package.PictureFile()));
    EXPECT_EQ(assets.Child("MainSound").Text("Hash"), Sha1Base64Of(package.SoundFile()));
    EXPECT_EQ(entries[0].hash, assets.Child("MainPicture").Text("Hash"));
    EXPECT_EQ(entries[1].hash, assets.Child("MainSound").Text("Hash"));
    EXPECT_EQ(entries[2].hash, Sha1Base64Of(package.directory / kCplFile));
}

TEST(SmpteDocuments, AMissingTrackFileFailsBeforeAnyDocumentIsWritten) {
    TempDirectory temp;
    const TestPackage package = SmptePackage(temp.Path(), L"Missing", {});
    // The description still names the sound file, so the writer learns that it is gone only when
    // it tries to read it.
    fs::remove(package.SoundFile());
    try {
        WriteSmpte(package);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Could not open file for reading '" + package.SoundFile().string() + "'");
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(package.directory)) {
        names.insert(entry.path().filename().string());
    }
    // The remaining picture file must be the only entry: a failed run may not leave some of the
    // documents behind.
    EXPECT_EQ(names, (std::set<std::string>{package.PictureFile().filename().string()}));
}

// ---- markers ----

struct MarkerCase {
    const char* label;
    // The reel length is the smaller of these two durations, and the cases vary them to move its
    // end.
    std::uint32_t pictureFrames;
    std::int32_t soundFrames;
    // These may be out of order or lie beyond the reel; the list below holds what must remain, in
    // the order written.
    std::vector<ReelMarker> given;
    std::vector<std::pair<std::string, std::string>> written;  // label, offset; empty: no MainMarkers
};

class SmpteMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(SmpteMarkerTest, TheReelCarriesTheMarkersWithinItWithFirstAndLastAdded) {
    const MarkerCase& c = GetParam();
    TempDirectory temp;
    TestPackage package = SmptePackage(temp.Path(), L"Markers", {});
    package.picture.duration = c.pictureFrames;
    package.sound.duration = c.soundFrames;
    package.info.composition.markers = c.given;
    // Without fixed sources the playlist's identifier is not known in advance, so the file is
    // found below by its name prefix.
    InteropXmlWriter(package.picture, package.sound, nullptr).Write(package.info);

    fs::path cplPath;
    for (const auto& entry : fs::directory_iterator(package.directory)) {
        if (entry.path().filename().string().starts_with("CPL_")) {
            cplPath = entry.path();
        }
    }
    const XmlNode cpl = ReadXmlDocument(cplPath);
    const XmlNode& assets = ReelAssetList(cpl);
    const XmlNode* markers = assets.Find("MainMarkers");
    // An empty expectation means that the element itself must be absent, not that it is present
    // with an empty list.
    if (c.written.empty()) {
        EXPECT_EQ(markers, nullptr);
        return;
    }
    ASSERT_NE(markers, nullptr);
    // The two durations have different signedness, so both are widened to 64 bits before the
    // comparison: 48 and 47 give 47.
    const std::string duration = std::to_string(std::min<std::int64_t>(c.pictureFrames, c.soundFrames));
    EXPECT_EQ(markers->Text("EditRate"), "24 1");
    EXPECT_EQ(markers->Text("IntrinsicDuration"), duration);
    EXPECT_EQ(markers->Text("Duration"), duration);
    std::vector<std::pair<std::string, std::string>> written;
    for (const XmlNode* marker : markers->Child("MarkerList").All("Marker")) {
        written.emplace_back(marker->Text("Label"), marker->Text("Offset"));
    }
    // The order is compared too, so markers given out of order must come out sorted by offset.
    EXPECT_EQ(written, c.written);
}

// Where none is given, FFOC goes to offset 1 and LFOC to the last frame, the duration minus one:
// 47 for 48 frames, 46 when the sound has 47. A reel of one frame puts both at 0. In a reel cut to
// 10 frames the given offsets 40 and 47 are dropped, and LFOC is added again at 9. A given marker
// within the reel takes the place of the added one, and a reel without frames has no markers at
// all.
INSTANTIATE_TEST_SUITE_P(
    Reels, SmpteMarkerTest,
    ::testing::Values(
        MarkerCase{"none_given", 48, 48, {}, {{"FFOC", "1"}, {"LFOC", "47"}}},
        MarkerCase{"feature_markers_in_order",
                   48,
                   48,
                   {{"FFMC", 42}, {"FFEC", 40}, {"FFOC", 0}},
                   {{"FFOC", "0"}, {"FFEC", "40"}, {"FFMC", "42"}, {"LFOC", "47"}}},
        MarkerCase{"last_given", 48, 48, {{"LFOC", 30}}, {{"FFOC", "1"}, {"LFOC", "30"}}},
        MarkerCase{"sound_shorter", 48, 47, {}, {{"FFOC", "1"}, {"LFOC", "46"}}},
        MarkerCase{"beyond_a_cancelled_reel", 10, 10, {{"FFEC", 40}, {"LFOC", 47}}, {{"FFOC", "1"}, {"LFOC", "9"}}},
        MarkerCase{"one_frame", 1, 1, {}, {{"FFOC", "0"}, {"LFOC", "0"}}},
        MarkerCase{"empty_reel", 0, 5, {{"FFOC", 0}}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Interop stays as it is ----

TEST(SmpteDocuments, InteropIgnoresWhatOnlySmpteWrites) {
    TempDirectory temp;
    // Both packages have the same directory name under different parents, so titles, track file
    // names and contents agree and the documents can be compared byte for byte.
    const TestPackage plain =
        MakePackage(temp.Path() / "plain", L"Golden Pkg.1", true, true, GoldenPictureBytes(), GoldenSoundBytes());
    TestPackage dressed =
        MakePackage(temp.Path() / "dressed", L"Golden Pkg.1", true, true, GoldenPictureBytes(), GoldenSoundBytes());
    // From here on the second package differs from the first just in composition fields. The
    // standard is left as MakePackage gave it, unlike in SmptePackage.
    dressed.info.composition.markers = {{"FFEC", 10}, {"LFOC", 40}};
    dressed.info.composition.audioLanguage = "en";
    dressed.info.composition.fullTitle = L"Golden package";
    dressed.info.composition.naming = NamingFields{"US", "13", "DI", "VT"};
    // Each writer gets its own GoldenSources, so both draw the same identifiers and times. Sharing
    // one object would continue the sequence and make the documents differ.
    InteropXmlWriter(plain.picture, plain.sound, nullptr, GoldenSources()).Write(plain.info);
    InteropXmlWriter(dressed.picture, dressed.sound, nullptr, GoldenSources()).Write(dressed.info);
    for (const std::string& name : {kCplFile, kPklFile, std::string("ASSETMAP"), std::string("VOLINDEX")}) {
        EXPECT_EQ(ReadBytes(dressed.directory / name), ReadBytes(plain.directory / name)) << name;
    }
}

}  // namespace
}  // namespace vantrel::packaging::test
