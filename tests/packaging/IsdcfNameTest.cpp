// The naming-convention title, field by field, as a table of packages and the names they get.
#include <chrono>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "packaging/IsdcfName.h"

namespace vantrel::packaging::test {
namespace {

using namespace std::chrono;

PictureTrackInfo Picture(std::int32_t width, std::int32_t height, std::int64_t rate) {
    PictureTrackInfo picture{};
    picture.width = width;
    picture.height = height;
    picture.editRateNumerator = rate;
    picture.editRateDenominator = 1;
    return picture;
}

SoundTrackInfo Sound(std::int32_t channels) {
    SoundTrackInfo sound{};
    sound.channelCount = channels;
    return sound;
}

CompositionSettings Smpte(ContentKind kind, std::string audio, std::string subtitles, NamingFields naming) {
    CompositionSettings composition;
    composition.standard = base::Standard::Smpte;
    composition.kind = kind;
    composition.audioLanguage = std::move(audio);
    composition.subtitleLanguage = std::move(subtitles);
    composition.naming = std::move(naming);
    return composition;
}

const NamingFields kUsDi{"US", "PG-13", "DI", "VT"};
constexpr sys_days kDay = sys_days{year{2024} / January / 31};

struct NameCase {
    const char* label;
    std::wstring title;
    CompositionSettings composition;
    PictureTrackInfo picture;
    SoundTrackInfo sound;
    const wchar_t* name;
};

class IsdcfNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IsdcfNameTest, BuildsTheTwelveFields) {
    const NameCase& c = GetParam();
    EXPECT_EQ(IsdcfName(c.title, c.composition, c.picture, c.sound, kDay), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, IsdcfNameTest,
    ::testing::Values(
        NameCase{"flat_feature_51", L"My_Film", Smpte(ContentKind::Feature, "en", "", kUsDi), Picture(1998, 1080, 24),
                 Sound(6), L"MyFilm_FTR_F_EN-XX_US-PG13_51_2K_DI_20240131_VT_SMPTE_OV"},
        NameCase{"scope_trailer_71_48", L"the big lebowski returns",
                 Smpte(ContentKind::Trailer, "fr-CA", "en", {"fr", "", "st2", "ab+"}), Picture(2048, 858, 48), Sound(8),
                 L"TheBigLebowski_TLR-48_S_FR-EN_FR_71_2K_ST2_20240131_AB+_SMPTE_OV"},
        NameCase{"full_4k_stereo_25", L"Caf\u00e9 Cr\u00e8me", Smpte(ContentKind::Short, "de", "", kUsDi),
                 Picture(4096, 2160, 25), Sound(2), L"CafeCreme_SHR-25_C_DE-XX_US-PG13_20_4K_DI_20240131_VT_SMPTE_OV"},
        NameCase{"flat_4k_no_sound_no_naming", L"Test 1", CompositionSettings{}, Picture(3996, 2160, 24), Sound(0),
                 L"Test1_FTR_F_XX-XX_XX_MOS_4K_XX_20240131_XX_IOP_OV"},
        NameCase{"other_kinds_60", L"x", Smpte(ContentKind::Rating, "", "", {}), Picture(2048, 1080, 60), Sound(1),
                 L"X_RTG-F-60_C_XX-XX_XX_10_2K_XX_20240131_XX_SMPTE_OV"},
        NameCase{"transitional_other_script", L"Mixed \u6620\u753b 2", Smpte(ContentKind::Transitional, "", "", {}),
                 Picture(1998, 1080, 24), Sound(6), L"Mixed2_XSN_F_XX-XX_XX_51_2K_XX_20240131_XX_SMPTE_OV"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IsdcfName, EveryKindHasItsCode) {
    const std::pair<ContentKind, const wchar_t*> kinds[] = {
        {ContentKind::Feature, L"FTR"},  {ContentKind::Trailer, L"TLR"},      {ContentKind::Teaser, L"TSR"},
        {ContentKind::Short, L"SHR"},    {ContentKind::Test, L"TST"},         {ContentKind::Advertisement, L"ADV"},
        {ContentKind::Rating, L"RTG-F"}, {ContentKind::Transitional, L"XSN"}, {ContentKind::Psa, L"PSA"},
        {ContentKind::Policy, L"POL"}};
    for (const auto& [kind, code] : kinds) {
        const std::wstring name = IsdcfName(L"T", Smpte(kind, "", "", {}), Picture(1998, 1080, 24), Sound(6), kDay);
        EXPECT_EQ(name.substr(0, name.find(L"_F_")), std::wstring(L"T_") + code);
    }
}

TEST(IsdcfName, RefusesWhatItCannotName) {
    const CompositionSettings smpte = Smpte(ContentKind::Feature, "en", "", kUsDi);
    EXPECT_THROW(IsdcfName(L"My_Film", smpte, PictureTrackInfo{}, Sound(6), kDay), std::invalid_argument);
    EXPECT_THROW(IsdcfName(L"My_Film", smpte, Picture(1998, 1080, 24), Sound(4), kDay), std::invalid_argument);
    try {
        IsdcfName(L"\u6620\u753b", smpte, Picture(1998, 1080, 24), Sound(6), kDay);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("no Latin letter or digit"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace vantrel::packaging::test
