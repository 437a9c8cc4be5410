#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging::test {
namespace {

struct TitleCase {
    std::wstring path;
    std::wstring title;
};

class PackageTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PackageTitleTest, DerivesTheTitleFromTheLastComponent) {
    EXPECT_EQ(PackageTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PackageTitleTest,
    ::testing::Values(TitleCase{L"/exports/Trailer 2.dcp", L"Trailer_2_dcp"},
                      TitleCase{L"/exports/My Film 1.2", L"My_Film_1_2"},
                      TitleCase{L"C:\\Exports\\My Film 1.2", L"My_Film_1_2"},
                      TitleCase{L"C:\\Exports/mixed\\Last one", L"Last_one"}, TitleCase{L"Plain", L"Plain"},
                      TitleCase{L"/exports/ends/", L"_"}, TitleCase{L"/exports/ends\\", L"_"}, TitleCase{L"", L""},
                      TitleCase{L"/x/Caf\u00e9 \u03a9 \u6620\u753b", L"Caf\u00e9_\u03a9_\u6620\u753b"},
                      TitleCase{L"/x/A&B <C>", L"A&B_<C>"}, TitleCase{L"/x/tab\there\rcr\nlf", L"tab_here_cr_lf"},
                      TitleCase{std::wstring(L"/x/nul") + L'\0' + L"\u0001\u001f\ufffe\uffff.end", L"nul______end"}));

TEST(PackageTitle, KeepsCharactersBeyondTheBasicPlane) {
    const std::wstring title = PackageTitle(L"/x/clap\U0001F3AC");
    EXPECT_EQ(title, L"clap\U0001F3AC");
}

TEST(TrackFileNames, AreTitleIdAndKind) {
    const base::Uuid id = UuidFromText("01234567-89ab-4def-8edc-ba9876543210");
    EXPECT_EQ(PictureTrackFileName(L"My_Film_1_2", id), L"My_Film_1_2_01234567-89ab-4def-8edc-ba9876543210_video.mxf");
    EXPECT_EQ(SoundTrackFileName(L"My_Film_1_2", id), L"My_Film_1_2_01234567-89ab-4def-8edc-ba9876543210_audio.mxf");
}

TEST(DocumentFileNames, AreFixedOrMadeFromTheirIdentifiers) {
    const base::Uuid id = UuidFromText("01234567-89ab-4def-8edc-ba9876543210");
    EXPECT_EQ(CplFileName(id), L"CPL_01234567-89ab-4def-8edc-ba9876543210.xml");
    EXPECT_EQ(PklFileName(id), L"PKL_01234567-89ab-4def-8edc-ba9876543210.xml");
    EXPECT_EQ(AssetMapFileName(base::Standard::Interop), L"ASSETMAP");
    EXPECT_EQ(VolumeIndexFileName(base::Standard::Interop), L"VOLINDEX");
    EXPECT_EQ(AssetMapFileName(base::Standard::Smpte), L"ASSETMAP.xml");
    EXPECT_EQ(VolumeIndexFileName(base::Standard::Smpte), L"VOLINDEX.xml");
    EXPECT_EQ(PackageFilePath(L"/out/pkg", L"ASSETMAP"), L"/out/pkg/ASSETMAP");
}

}  // namespace
}  // namespace vantrel::packaging::test
