// The documents of whole packages read back by a DOM reader and checked with tools nobody on the
// team wrote: xmllint against the Interop schemas, sha1sum for the digests, the file system for
// sizes. Then the failures: what stays on disk, what is not written, and what is raised.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include "PackageTestSupport.h"
#include "base/Exception.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/IssueDate.h"
#include "packaging/SHA1Algorithm.h"
#include "packaging/VolumeIndexDocument.h"

namespace vantrel::packaging::test {
namespace {

namespace fs = std::filesystem;

const std::string kCplFile = std::string("CPL_") + kCplId + ".xml";
const std::string kPklFile = std::string("PKL_") + kPklId + ".xml";

struct Written {
    XmlNode cpl;
    XmlNode pkl;
    XmlNode assetMap;
};

Written ReadPackage(const fs::path& directory) {
    return {ReadXmlDocument(directory / kCplFile), ReadXmlDocument(directory / kPklFile),
            ReadXmlDocument(directory / "ASSETMAP")};
}

void WriteGolden(const TestPackage& package) {
    InteropXmlWriter(package.picture, package.sound, nullptr, GoldenSources()).Write(package.info);
}

std::vector<const XmlNode*> ReelAssets(const XmlNode& cpl) {
    std::vector<const XmlNode*> assets;
    for (const XmlNode& asset : cpl.Child("ReelList").Child("Reel").Child("AssetList").children) {
        assets.push_back(&asset);
    }
    return assets;
}

bool SchemasAvailable() { return !SharedDir().empty() && HaveProgram("xmllint"); }

void ExpectValid(const fs::path& directory, const std::string& label) {
    for (const auto& [schema, file] :
         std::vector<std::pair<std::string, std::string>>{{"PROTO-ASDCP-CPL-20040511.xsd", kCplFile},
                                                          {"PROTO-ASDCP-PKL-20040311.xsd", kPklFile},
                                                          {"PROTO-ASDCP-AM-20040311.xsd", "ASSETMAP"}}) {
        const std::vector<std::string> problems = SchemaProblems(schema, directory / file);
        EXPECT_TRUE(problems.empty()) << label << " " << file << ": " << ::testing::PrintToString(problems);
    }
}

// ---- schemas ----

struct PackageCase {
    const char* label;
    std::wstring name;
    bool video;
    bool audio;
};

class InteropSchemaTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(InteropSchemaTest, EveryDocumentValidatesAgainstTheInteropSchemas) {
    if (!SchemasAvailable()) {
        GTEST_SKIP() << "xmllint or the shared schemas (" << (SharedDirectory() / "xsd").string()
                     << ") are not available";
    }
    const PackageCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package =
        MakePackage(temp.Path(), c.name, c.video, c.audio, GoldenPictureBytes(), GoldenSoundBytes());
    WriteGolden(package);
    ExpectValid(package.directory, c.label);
}

TEST_P(InteropSchemaTest, EveryDocumentValidatesWithRandomIdentifiersAndTheSystemClock) {
    if (!SchemasAvailable()) {
        GTEST_SKIP() << "xmllint or the shared schemas (" << (SharedDirectory() / "xsd").string()
                     << ") are not available";
    }
    const PackageCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package =
        MakePackage(temp.Path(), c.name, c.video, c.audio, GoldenPictureBytes(), GoldenSoundBytes());
    InteropXmlWriter(package.picture, package.sound, nullptr).Write(package.info);
    const std::string schemas[] = {"PROTO-ASDCP-CPL-20040511.xsd", "PROTO-ASDCP-PKL-20040311.xsd"};
    int documents = 0;
    for (const auto& entry : fs::directory_iterator(package.directory)) {
        const std::string name = entry.path().filename().string();
        const std::string schema = name.starts_with("CPL_")   ? schemas[0]
                                   : name.starts_with("PKL_") ? schemas[1]
                                   : name == "ASSETMAP"       ? "PROTO-ASDCP-AM-20040311.xsd"
                                                              : "";
        if (!schema.empty()) {
            ++documents;
            const std::vector<std::string> problems = SchemaProblems(schema, entry.path());
            EXPECT_TRUE(problems.empty()) << name << ": " << ::testing::PrintToString(problems);
        }
    }
    EXPECT_EQ(documents, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, InteropSchemaTest,
    ::testing::Values(PackageCase{"video_audio", L"Pkg", true, true}, PackageCase{"video_only", L"Pkg", true, false},
                      PackageCase{"audio_only", L"Pkg", false, true}, PackageCase{"neither", L"Pkg", false, false},
                      PackageCase{"spaces_dots", L"My Film 1.2", true, true},
                      PackageCase{"non_ascii", L"Caf\u00e9 \u03a9 \u6620\u753b \U0001F3AC", true, true},
                      PackageCase{"markup", L"A&B <C> \"q\"", true, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InteropSchemaCheck, ReportsADocumentThatBreaksTheSchema) {
    if (!SchemasAvailable()) {
        GTEST_SKIP() << "xmllint or the shared schemas (" << (SharedDirectory() / "xsd").string()
                     << ") are not available";
    }
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Pkg", true, true, "p", "s");
    WriteGolden(package);
    std::string cpl = ReadBytes(package.directory / kCplFile);
    const std::size_t rating = cpl.find("  <RatingList/>\r\n");
    ASSERT_NE(rating, std::string::npos);
    cpl.erase(rating, 17);
    WriteBytes(temp.Path() / "broken.xml", cpl);
    EXPECT_FALSE(SchemaProblems("PROTO-ASDCP-CPL-20040511.xsd", temp.Path() / "broken.xml").empty());
}

// ---- digests, sizes, lengths ----

TEST(InteropXmlWriter, EveryHashAndSizeIsTheFilesOwnBySha1sum) {
    TempDirectory temp;
    const TestPackage package =
        MakePackage(temp.Path(), L"Digests", true, true, PatternBytes(3u << 20, 11), PatternBytes(12289, 12));
    WriteGolden(package);
    const Written written = ReadPackage(package.directory);
    const std::vector<PklEntry> entries = PklEntries(written.pkl);
    ASSERT_EQ(entries.size(), 3u);
    for (const PklEntry& entry : entries) {
        const fs::path file = package.directory / fs::u8path(entry.originalFileName);
        EXPECT_EQ(entry.hash, Sha1Base64Of(file)) << entry.originalFileName;
        EXPECT_EQ(entry.hash.size(), 28u);
        EXPECT_EQ(entry.size, fs::file_size(file)) << entry.originalFileName;
    }
}

TEST(InteropXmlWriter, EveryAssetMapLengthIsTheFilesSize) {
    TempDirectory temp;
    const TestPackage package =
        MakePackage(temp.Path(), L"Lengths", true, true, PatternBytes(70001, 13), PatternBytes(3, 14));
    WriteGolden(package);
    const std::vector<AssetMapEntry> entries = AssetMapEntries(ReadXmlDocument(package.directory / "ASSETMAP"));
    ASSERT_EQ(entries.size(), 4u);
    for (const AssetMapEntry& entry : entries) {
        EXPECT_EQ(entry.length, fs::file_size(package.directory / fs::u8path(entry.path))) << entry.path;
        EXPECT_EQ(entry.offset, 0u);
    }
    EXPECT_EQ(entries[0].path, kPklFile);
    EXPECT_EQ(entries[1].path, kCplFile);
}

TEST(InteropXmlWriter, AnEmptyTrackFileHasSizeZeroAndTheDigestOfNoBytes) {
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Empty", true, false, "", "");
    WriteGolden(package);
    const std::vector<PklEntry> entries = PklEntries(ReadXmlDocument(package.directory / kPklFile));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].hash, "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_EQ(entries[0].hash, Sha1Base64Of(package.PictureFile()));
    EXPECT_EQ(entries[0].size, 0u);
}

TEST(InteropXmlWriter, UsesTheGivenHashEngineForEveryFileAndLeavesItToTheCaller) {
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
    const TestPackage package = MakePackage(temp.Path(), L"Counted", true, true, "picture", "sound");
    {
        InteropXmlWriter writer(package.picture, package.sound, &hash, GoldenSources());
        writer.Write(package.info);
    }
    EXPECT_EQ(hash.files, 3) << "picture, sound and playlist, each after its own Initialize";
    hash.Initialize();  // still alive after the writer is gone
    EXPECT_EQ(hash.Finish().size(), 20u);
}

// ---- titles ----

struct TitleCase {
    const char* label;
    std::wstring directoryName;
    std::string title;         // UTF-8, as a reader sees it
    std::string escapedTitle;  // as it stands in the bytes
    std::string stem;          // of the track files' names
};

class InteropTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The documents carry the whole title; the track files are named from its short, portable stem.
TEST_P(InteropTitleTest, EveryValueThatCarriesTheTitleHoldsItsExactCharacters) {
    const TitleCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), c.directoryName, true, true, "p", "s");
    WriteGolden(package);
    const std::string picture = c.stem + "_" + kPictureId + "_video.mxf";
    const std::string sound = c.stem + "_" + kSoundId + "_audio.mxf";
    EXPECT_TRUE(fs::exists(package.directory / fs::u8path(picture)));

    const Written written = ReadPackage(package.directory);
    EXPECT_EQ(written.cpl.Text("AnnotationText"), c.title);
    EXPECT_EQ(written.cpl.Text("ContentTitleText"), c.title);
    const std::vector<const XmlNode*> assets = ReelAssets(written.cpl);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->Text("AnnotationText"), picture);
    EXPECT_EQ(assets[1]->Text("AnnotationText"), sound);

    EXPECT_EQ(written.pkl.Text("AnnotationText"), c.title);
    const std::vector<PklEntry> entries = PklEntries(written.pkl);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].node->Text("AnnotationText"), picture);
    EXPECT_EQ(entries[0].originalFileName, picture);
    EXPECT_EQ(entries[1].node->Text("AnnotationText"), sound);
    EXPECT_EQ(entries[1].originalFileName, sound);

    const std::vector<AssetMapEntry> map = AssetMapEntries(written.assetMap);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[2].path, picture);
    EXPECT_EQ(map[3].path, sound);

    const std::string cplBytes = ReadBytes(package.directory / kCplFile);
    EXPECT_NE(cplBytes.find("  <AnnotationText>" + c.escapedTitle + "</AnnotationText>\r\n"), std::string::npos);
    EXPECT_NE(cplBytes.find("  <ContentTitleText>" + c.escapedTitle + "</ContentTitleText>\r\n"), std::string::npos);
    const std::string pklBytes = ReadBytes(package.directory / kPklFile);
    EXPECT_NE(pklBytes.find("  <AnnotationText>" + c.escapedTitle + "</AnnotationText>\r\n"), std::string::npos);
    EXPECT_NE(pklBytes.find("<OriginalFileName>" + picture + "</OriginalFileName>"), std::string::npos);
    const std::string mapBytes = ReadBytes(package.directory / "ASSETMAP");
    EXPECT_NE(mapBytes.find("<Path>" + sound + "</Path>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, InteropTitleTest,
    ::testing::Values(TitleCase{"spaces_dots", L"My Film 1.2", "My_Film_1_2", "My_Film_1_2", "My_Film_1_2"},
                      TitleCase{"non_ascii", L"Caf\u00e9 \u03a9 \u6620\u753b \U0001F3AC",
                                "Caf\xc3\xa9_\xce\xa9_\xe6\x98\xa0\xe7\x94\xbb_\xf0\x9f\x8e\xac",
                                "Caf\xc3\xa9_\xce\xa9_\xe6\x98\xa0\xe7\x94\xbb_\xf0\x9f\x8e\xac", "Cafe_O_ying_hua"},
                      TitleCase{"markup", L"A&B <C>", "A&B_<C>", "A&amp;B_&lt;C&gt;", "AB_C"},
                      TitleCase{"control", L"Tab\there", "Tab_here", "Tab_here", "Tab_here"},
                      TitleCase{"naming_convention", L"TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20240101_FAC_IOP_OV",
                                "TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20240101_FAC_IOP_OV",
                                "TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20240101_FAC_IOP_OV",
                                "TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- durations ----

struct DurationCase {
    const char* label;
    bool video;
    bool audio;
    std::uint32_t pictureFrames;
    std::int32_t soundFrames;
    std::vector<std::pair<std::string, std::string>> intrinsicAndDuration;  // per reel asset
};

class InteropDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(InteropDurationTest, ReelDurationIsTheShorterTrackWhenBothArePresent) {
    const DurationCase& c = GetParam();
    TempDirectory temp;
    TestPackage package = MakePackage(temp.Path(), L"Durations", c.video, c.audio, "p", "s");
    package.picture.duration = c.pictureFrames;
    package.sound.duration = c.soundFrames;
    WriteGolden(package);
    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    const std::vector<const XmlNode*> assets = ReelAssets(cpl);
    ASSERT_EQ(assets.size(), c.intrinsicAndDuration.size());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(assets[i]->Text("IntrinsicDuration"), c.intrinsicAndDuration[i].first) << i;
        EXPECT_EQ(assets[i]->Text("Duration"), c.intrinsicAndDuration[i].second) << i;
        EXPECT_EQ(assets[i]->Text("EntryPoint"), "0");
        EXPECT_EQ(assets[i]->Text("EditRate"), "24 1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, InteropDurationTest,
    ::testing::Values(DurationCase{"sound_shorter", true, true, 48, 47, {{"48", "47"}, {"47", "47"}}},
                      DurationCase{"picture_shorter", true, true, 10, 12, {{"10", "10"}, {"12", "10"}}},
                      DurationCase{"equal", true, true, 24, 24, {{"24", "24"}, {"24", "24"}}},
                      DurationCase{"cancelled_at_zero", true, true, 0, 5, {{"0", "0"}, {"5", "0"}}},
                      DurationCase{"video_only", true, false, 30, 0, {{"30", "30"}}},
                      DurationCase{"audio_only", false, true, 0, 30, {{"30", "30"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InteropXmlWriter, PictureAssetCarriesFrameRateAndScreenAspectRatio) {
    TempDirectory temp;
    TestPackage package = MakePackage(temp.Path(), L"Scope", true, true, "p", "s");
    package.picture.aspectRatio = 2048.0f / 858.0f;
    package.picture.width = 2048;
    package.picture.height = 858;
    package.picture.editRateNumerator = 25;
    package.sound.editRateNumerator = 25;
    WriteGolden(package);
    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    const std::vector<const XmlNode*> assets = ReelAssets(cpl);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->name, "MainPicture");
    EXPECT_EQ(assets[0]->ChildNames(),
              (std::vector<std::string>{"Id", "AnnotationText", "EditRate", "IntrinsicDuration", "EntryPoint",
                                        "Duration", "FrameRate", "ScreenAspectRatio"}));
    EXPECT_EQ(assets[0]->Text("FrameRate"), "25 1");
    EXPECT_EQ(assets[0]->Text("EditRate"), "25 1");
    EXPECT_EQ(assets[0]->Text("ScreenAspectRatio"), "2.39");
    EXPECT_EQ(assets[1]->name, "MainSound");
    EXPECT_EQ(assets[1]->ChildNames(), (std::vector<std::string>{"Id", "AnnotationText", "EditRate",
                                                                 "IntrinsicDuration", "EntryPoint", "Duration"}));
    EXPECT_EQ(assets[1]->Text("EditRate"), "25 1");
}

// ---- identifiers and dates from the default sources ----

TEST(InteropXmlWriter, DefaultSourcesGiveFreshIdentifiersAndTheSystemClock) {
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Defaults", true, true, "p", "s");
    const std::string before = IssueDateNow();
    InteropXmlWriter(package.picture, package.sound, nullptr).Write(package.info);
    const std::string after = IssueDateNow();

    fs::path cplPath;
    fs::path pklPath;
    for (const auto& entry : fs::directory_iterator(package.directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("CPL_")) {
            cplPath = entry.path();
        } else if (name.starts_with("PKL_")) {
            pklPath = entry.path();
        }
    }
    ASSERT_FALSE(cplPath.empty());
    ASSERT_FALSE(pklPath.empty());
    const XmlNode cpl = ReadXmlDocument(cplPath);
    const XmlNode pkl = ReadXmlDocument(pklPath);
    const XmlNode assetMap = ReadXmlDocument(package.directory / "ASSETMAP");
    const std::string cplId = cpl.Text("Id");
    const std::string pklId = pkl.Text("Id");
    EXPECT_EQ(cplPath.filename().string(), "CPL_" + cplId.substr(9) + ".xml");
    EXPECT_EQ(pklPath.filename().string(), "PKL_" + pklId.substr(9) + ".xml");
    const std::set<std::string> ids = {cplId, pklId, cpl.Child("ReelList").Child("Reel").Text("Id"),
                                       assetMap.Text("Id")};
    EXPECT_EQ(ids.size(), 4u) << "packing list, playlist, reel and asset map identifiers differ";
    for (const XmlNode* document : {&cpl, &pkl, &assetMap}) {
        EXPECT_LE(before, document->Text("IssueDate"));
        EXPECT_LE(document->Text("IssueDate"), after);
    }
    EXPECT_EQ(AssetMapEntries(assetMap)[0].id, pklId);
    EXPECT_EQ(PklEntries(pkl).back().id, cplId);
}

TEST(InteropXmlWriter, WorksInsideTheCallersOwnXercesInitialisation) {
    xercesc::XMLPlatformUtils::Initialize();
    {
        TempDirectory temp;
        const TestPackage package = MakePackage(temp.Path(), L"Nested", true, false, "p", "");
        InteropXmlWriter(package.picture, package.sound, nullptr, GoldenSources()).Write(package.info);
        // The caller's initialisation outlives the writer's: a second writer and a reader still work.
        InteropXmlWriter(package.picture, package.sound, nullptr, GoldenSources()).Write(package.info);
        EXPECT_EQ(ReadXmlDocument(package.directory / kCplFile).name, "CompositionPlaylist");
    }
    xercesc::XMLPlatformUtils::Terminate();
}

TEST(VolumeIndexDocument, IsTheFixedText) {
    const std::string text = VolumeIndexDocument::Text(DocumentTableOf(base::Standard::Interop));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<VolumeIndex xmlns=\"http://www.digicine.com/PROTO-ASDCP-AM-20040311#\">\n"
              "  <Index>1</Index>\n"
              "</VolumeIndex>");
    EXPECT_EQ(text.size(), 161u);
}

// ---- failures ----

std::set<std::string> FileNames(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::set<std::string> TrackFileNames(const TestPackage& package) {
    std::set<std::string> names;
    for (const auto& [id, name] : package.info.pictureTracks) {
        names.insert(FsPath(name).string());
    }
    for (const auto& [id, name] : package.info.soundTracks) {
        names.insert(FsPath(name).string());
    }
    return names;
}

std::set<std::string> Plus(std::set<std::string> names, std::initializer_list<std::string> more) {
    names.insert(more);
    return names;
}

TEST(InteropXmlWriterFailure, AMissingDirectoryFailsOnThePlaylistAndWritesNothing) {
    TempDirectory temp;
    TestPackage package = MakePackage(temp.Path(), L"Gone", true, true, "p", "s");
    fs::remove_all(package.directory);
    try {
        WriteGolden(package);
        FAIL() << "no exception";
    } catch (const base::IOException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not open file " + (package.directory / kCplFile).string() + " for writing.");
    }
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

// Makes a directory read-only for as long as it lives: by its permissions, or, for root, whom
// permissions do not stop, by the file system's immutable flag.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(const fs::path& directory) : _directory(directory) {
        if (geteuid() != 0) {
            fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
            _made = true;
        } else if (HaveProgram("chattr")) {
            _immutable = RunProgram({"chattr", "+i", directory.string()}).status == 0;
            _made = _immutable;
        }
    }
    ~ReadOnlyDirectory() {
        if (_immutable) {
            RunProgram({"chattr", "-i", _directory.string()});
        } else if (_made) {
            fs::permissions(_directory, fs::perms::owner_all);
        }
    }
    bool Made() const { return _made; }

private:
    fs::path _directory;
    bool _made = false;
    bool _immutable = false;
};

TEST(InteropXmlWriterFailure, AReadOnlyDirectoryFailsOnThePlaylist) {
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"ReadOnly", true, true, "p", "s");
    {
        const ReadOnlyDirectory readOnly(package.directory);
        if (!readOnly.Made()) {
            GTEST_SKIP() << "running as root where chattr +i is not available: the directory cannot be made "
                            "read-only; the blocked-document cases cover the same path";
        }
        try {
            WriteGolden(package);
            FAIL() << "no exception";
        } catch (const base::IOException& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Could not open file " + (package.directory / kCplFile).string() + " for writing.");
        }
    }
    EXPECT_EQ(FileNames(package.directory), TrackFileNames(package));
}

// A document that cannot be created, because a directory already has its name: whatever was
// written before stays, nothing after it is written, and the error names the document.
struct BlockedCase {
    const char* label;
    std::string blocked;
    std::vector<std::string> left;  // documents on disk afterwards, besides the blocked name
    bool ioException;               // else the write stream's std::runtime_error
};

class InteropBlockedDocumentTest : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(InteropBlockedDocumentTest, StopsAtTheDocumentThatCannotBeCreated) {
    const BlockedCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Blocked", true, true, "p", "s");
    fs::create_directory(package.directory / c.blocked);
    const std::string path = (package.directory / c.blocked).string();
    try {
        WriteGolden(package);
        FAIL() << "no exception";
    } catch (const base::IOException& error) {
        EXPECT_TRUE(c.ioException);
        EXPECT_EQ(std::string(error.what()), "Could not open file " + path + " for writing.");
    } catch (const std::runtime_error& error) {
        EXPECT_FALSE(c.ioException);
        EXPECT_EQ(std::string(error.what()), "Could not open file for writting '" + path + "'");
    }
    std::set<std::string> expected = Plus(TrackFileNames(package), {c.blocked});
    expected.insert(c.left.begin(), c.left.end());
    EXPECT_EQ(FileNames(package.directory), expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, InteropBlockedDocumentTest,
                         ::testing::Values(BlockedCase{"playlist", kCplFile, {}, true},
                                           BlockedCase{"packing_list", kPklFile, {kCplFile}, true},
                                           BlockedCase{"asset_map", "ASSETMAP", {kCplFile, kPklFile}, true},
                                           BlockedCase{
                                               "volume_index", "VOLINDEX", {kCplFile, kPklFile, "ASSETMAP"}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(InteropXmlWriterFailure, ATrackFileDeletedBeforePackagingStopsAfterThePlaylist) {
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Deleted", true, true, "p", "s");
    fs::remove(package.SoundFile());
    try {
        WriteGolden(package);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Could not open file for reading '" + package.SoundFile().string() + "'");
    }
    const std::string picture = FsPath(package.info.pictureTracks.begin()->second).string();
    EXPECT_EQ(FileNames(package.directory), (std::set<std::string>{picture, kCplFile}));
    const XmlNode cpl = ReadXmlDocument(package.directory / kCplFile);
    EXPECT_EQ(ReelAssets(cpl).size(), 2u) << "the playlist stays whole";
}

TEST(InteropXmlWriterFailure, AFileThatEndsWhileItIsDigestedIsAnErrorNamingIt) {
    // Truncates the first file it digests after the stream has measured its length.
    struct TruncatingHash : packaging::HashAlgorithm {
        packaging::SHA1Algorithm inner;
        fs::path victim;
        bool done = false;
        void Initialize() override { inner.Initialize(); }
        void Update(base::Stream& stream) override {
            if (!done) {
                done = true;
                fs::resize_file(victim, 100);
            }
            HashAlgorithm::Update(stream);
        }
        void Update(const std::uint8_t* bytes, std::uint64_t count) override { inner.Update(bytes, count); }
        std::vector<std::uint8_t> Finish() override { return inner.Finish(); }
    } hash;
    TempDirectory temp;
    const TestPackage package = MakePackage(temp.Path(), L"Short", true, true, PatternBytes(20000, 15), "s");
    hash.victim = package.PictureFile();
    try {
        InteropXmlWriter(package.picture, package.sound, &hash, GoldenSources()).Write(package.info);
        FAIL() << "no exception";
    } catch (const base::IOException& error) {
        EXPECT_NE(std::string(error.what()).find("'" + package.PictureFile().string() + "'"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(FileNames(package.directory), Plus(TrackFileNames(package), {kCplFile}));
}

}  // namespace
}  // namespace vantrel::packaging::test
