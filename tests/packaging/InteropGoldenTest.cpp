// The four documents of a package, byte for byte, against documents written by hand from the
// element tables (tests/ref/packaging, stored with LF line ends; the documents themselves end
// every line with CR LF, the volume index excepted).
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/InteropXmlWriter.h"

namespace vantrel::packaging::test {
namespace {

struct GoldenCase {
    const char* folder;
    bool video;
    bool audio;
};

class InteropGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

std::set<std::string> FileNames(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_P(InteropGoldenTest, WritesTheHandWrittenDocuments) {
    const GoldenCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package =
        MakePackage(temp.Path(), L"Golden Pkg.1", c.video, c.audio, GoldenPictureBytes(), GoldenSoundBytes());
    ASSERT_EQ(package.info.title, L"Golden_Pkg_1");

    InteropXmlWriter(package.picture, package.sound, nullptr, GoldenSources()).Write(package.info);

    const std::filesystem::path ref = std::filesystem::path(VANTREL_TEST_REF_DIR) / "packaging";
    const std::string cpl = std::string("CPL_") + kCplId + ".xml";
    const std::string pkl = std::string("PKL_") + kPklId + ".xml";
    EXPECT_EQ(ReadBytes(package.directory / cpl), WithCrlf(ReadBytes(ref / c.folder / "CPL.xml")));
    EXPECT_EQ(ReadBytes(package.directory / pkl), WithCrlf(ReadBytes(ref / c.folder / "PKL.xml")));
    EXPECT_EQ(ReadBytes(package.directory / "ASSETMAP"), WithCrlf(ReadBytes(ref / c.folder / "ASSETMAP")));
    EXPECT_EQ(ReadBytes(package.directory / "VOLINDEX"), ReadBytes(ref / "VOLINDEX"));

    std::set<std::string> expected = {cpl, pkl, "ASSETMAP", "VOLINDEX"};
    if (c.video) {
        expected.insert(std::string("Golden_Pkg_1_") + kPictureId + "_video.mxf");
    }
    if (c.audio) {
        expected.insert(std::string("Golden_Pkg_1_") + kSoundId + "_audio.mxf");
    }
    EXPECT_EQ(FileNames(package.directory), expected);
}

INSTANTIATE_TEST_SUITE_P(Packages, InteropGoldenTest,
                         ::testing::Values(GoldenCase{"video_audio", true, true}, GoldenCase{"video_only", true, false},
                                           GoldenCase{"audio_only", false, true}, GoldenCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST(VolumeIndexReference, IsThe161ByteTextWithLfLineEnds) {
    const std::string text = ReadBytes(std::filesystem::path(VANTREL_TEST_REF_DIR) / "packaging/VOLINDEX");
    EXPECT_EQ(text.size(), 161u);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 14), "</VolumeIndex>");
}

}  // namespace
}  // namespace vantrel::packaging::test
