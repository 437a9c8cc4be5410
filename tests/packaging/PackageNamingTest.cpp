#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "base/WideText.h"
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

// The stem of the track files' names, for package directories as users name them.
struct StemCase {
    const char* label;
    std::wstring directoryName;
    std::wstring stem;
};

class TrackFileStemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(TrackFileStemTest, IsShortAndPortable) {
    const StemCase& c = GetParam();
    const std::wstring stem = TrackFileStem(PackageTitle(L"/exports/" + c.directoryName));
    EXPECT_EQ(stem, c.stem);
    EXPECT_LE(stem.size(), kMaxTrackFileStem);
    const std::wstring name = PictureTrackFileName(PackageTitle(L"/exports/" + c.directoryName), base::Uuid{});
    EXPECT_LE(name.size(), 87u);
    EXPECT_TRUE(std::regex_match(name, std::wregex(L"[A-Za-z0-9._-]+"))) << base::Utf8FromWide(name);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TrackFileStemTest,
    ::testing::Values(
        StemCase{"Ordinary", L"My_Film", L"My_Film"}, StemCase{"SpacesAndDots", L"My Film 1.2", L"My_Film_1_2"},
        StemCase{"LongestKept", std::wstring(40, L'x'), std::wstring(40, L'x')},
        StemCase{"UnderscoresKeptWhenPortable", L"__Draft__", L"__Draft__"},
        StemCase{"NamingConvention57", L"TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20240101_FAC_IOP_OV",
                 L"TheFilm_FTR-1_F_EN-XX_US-13_51_2K_STU_20"},
        StemCase{"CutBeforeASeparator", std::wstring(39, L'x') + L"_-yz" + std::wstring(30, L'x'),
                 std::wstring(39, L'x')},
        StemCase{"Accents", L"Caf\u00e9 Cr\u00e8me \u00c6r\u00f8 Stra\u00dfe", L"Cafe_Creme_AEro_Strasse"},
        StemCase{"Cyrillic", L"\u041c\u043e\u0439 \u0444\u0438\u043b\u044c\u043c", L"Moj_film"},
        StemCase{"Chinese", L"\u6771\u4eac\u7269\u8a9e", L"dong_jing_wu_yu"},
        StemCase{"Japanese", L"\u3068\u306a\u308a\u306e\u30c8\u30c8\u30ed", L"tonarinototoro"},
        StemCase{"ShellAndWindowsCharacters", L"Star Wars: (IV) * ? \" < > | end", L"Star_Wars_IV_end"},
        StemCase{"AccentsAndBrackets", L"Caf\u00e9 (Director's Cut)", L"Cafe_Directors_Cut"},
        StemCase{"QuotesAndAmpersands", L"Director's Cut & More", L"Directors_Cut_More"},
        StemCase{"LongAccented", L"Le Fabuleux Destin d'Am\u00e9lie Poulain \u2013 Version Longue Restaur\u00e9e",
                 L"Le_Fabuleux_Destin_dAmelie_Poulain_-_Ver"},
        StemCase{"NothingPortable", L"\U0001F3AC\U0001F3AC", L""}),
    [](const auto& info) { return std::string(info.param.label); });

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
