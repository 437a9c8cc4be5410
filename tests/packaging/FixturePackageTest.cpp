// The test-side reader on a package another DCP tool made (shared/fixtures/interop-package): no
// indentation, signatures with prefixed elements, lower-case file names. The checks the writer's
// tests rely on must hold there too.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"

namespace vantrel::packaging::test {
namespace {

namespace fs = std::filesystem;

class FixturePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SharedDir().empty() || !fs::is_directory(SharedDir() / "fixtures/interop-package")) {
            GTEST_SKIP() << "the shared fixtures (" << (SharedDirectory() / "fixtures/interop-package").string()
                         << ") are not available";
        }
        _directory = SharedDir() / "fixtures/interop-package";
        for (const auto& entry : fs::directory_iterator(_directory)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("cpl_") || name.starts_with("CPL_")) {
                _cpl = entry.path();
            } else if (name.starts_with("pkl_") || name.starts_with("PKL_")) {
                _pkl = entry.path();
            }
        }
        ASSERT_FALSE(_cpl.empty());
        ASSERT_FALSE(_pkl.empty());
    }

    fs::path _directory;
    fs::path _cpl;
    fs::path _pkl;
};

TEST_F(FixturePackageTest, AssetMapNamesEveryFileWithItsLength) {
    const XmlNode assetMap = ReadXmlDocument(_directory / "ASSETMAP");
    EXPECT_EQ(assetMap.name, "AssetMap");
    EXPECT_EQ(assetMap.namespaceUri, "http://www.digicine.com/PROTO-ASDCP-AM-20040311#");
    EXPECT_EQ(assetMap.Text("VolumeCount"), "1");
    const std::vector<AssetMapEntry> entries = AssetMapEntries(assetMap);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].packingList);
    EXPECT_EQ(entries[0].path, _pkl.filename().string());
    EXPECT_EQ(entries[1].path, _cpl.filename().string());
    for (const AssetMapEntry& entry : entries) {
        EXPECT_EQ(entry.offset, 0u);
        EXPECT_EQ(entry.length, fs::file_size(_directory / entry.path)) << entry.path;
    }
}

TEST_F(FixturePackageTest, PackingListHashesAndSizesMatchSha1sum) {
    std::map<std::string, std::string> paths;
    for (const AssetMapEntry& entry : AssetMapEntries(ReadXmlDocument(_directory / "ASSETMAP"))) {
        paths[entry.id] = entry.path;
    }
    const XmlNode pkl = ReadXmlDocument(_pkl);
    EXPECT_EQ(pkl.name, "PackingList");
    EXPECT_EQ(pkl.namespaceUri, "http://www.digicine.com/PROTO-ASDCP-PKL-20040311#");
    const std::vector<PklEntry> entries = PklEntries(pkl);
    ASSERT_EQ(entries.size(), 3u);
    for (const PklEntry& entry : entries) {
        ASSERT_EQ(paths.count(entry.id), 1u) << entry.id;
        const fs::path file = _directory / paths[entry.id];
        EXPECT_EQ(entry.hash, Sha1Base64Of(file)) << file;
        EXPECT_EQ(entry.size, fs::file_size(file)) << file;
    }
    EXPECT_EQ(entries[0].type, "text/xml;asdcpKind=CPL");
    EXPECT_EQ(entries[1].type, "application/x-smpte-mxf;asdcpKind=Picture");
    EXPECT_EQ(entries[2].type, "application/x-smpte-mxf;asdcpKind=Sound");
}

TEST_F(FixturePackageTest, PlaylistReelNamesTheTrackFilesOfTheAssetMap) {
    std::map<std::string, std::string> paths;
    for (const AssetMapEntry& entry : AssetMapEntries(ReadXmlDocument(_directory / "ASSETMAP"))) {
        paths[entry.id] = entry.path;
    }
    const XmlNode cpl = ReadXmlDocument(_cpl);
    EXPECT_EQ(cpl.name, "CompositionPlaylist");
    EXPECT_EQ(cpl.namespaceUri, "http://www.digicine.com/PROTO-ASDCP-CPL-20040511#");
    EXPECT_EQ(cpl.Text("AnnotationText"), cpl.Text("ContentTitleText"));
    EXPECT_EQ(paths.at(cpl.Text("Id")), _cpl.filename().string());
    const XmlNode& assets = cpl.Child("ReelList").Child("Reel").Child("AssetList");
    EXPECT_EQ(assets.ChildNames(), (std::vector<std::string>{"MainPicture", "MainSound"}));
    const XmlNode& picture = assets.Child("MainPicture");
    EXPECT_EQ(paths.at(picture.Text("Id")), picture.Text("AnnotationText"));
    EXPECT_EQ(picture.Text("EditRate"), "24 1");
    EXPECT_EQ(picture.Text("IntrinsicDuration"), "24");
    EXPECT_EQ(picture.Text("ScreenAspectRatio"), "1.85");
    const XmlNode& sound = assets.Child("MainSound");
    EXPECT_EQ(paths.at(sound.Text("Id")), sound.Text("AnnotationText"));
    EXPECT_EQ(sound.Text("Duration"), "24");
}

TEST_F(FixturePackageTest, DocumentsValidateWithTheSameSchemaCheck) {
    if (!HaveProgram("xmllint")) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    EXPECT_TRUE(SchemaProblems("PROTO-ASDCP-CPL-20040511.xsd", _cpl).empty());
    EXPECT_TRUE(SchemaProblems("PROTO-ASDCP-PKL-20040311.xsd", _pkl).empty());
    EXPECT_TRUE(SchemaProblems("PROTO-ASDCP-AM-20040311.xsd", _directory / "ASSETMAP").empty());
    EXPECT_FALSE(SchemaProblems("PROTO-ASDCP-CPL-20040511.xsd", _pkl).empty()) << "a packing list is no playlist";
}

}  // namespace
}  // namespace vantrel::packaging::test
