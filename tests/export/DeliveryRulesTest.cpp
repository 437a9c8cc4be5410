#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/DeliveryRules.h"
#include "export/LanguageTag.h"

namespace vantrel::exportjob {
namespace {

TEST(DeliveryRules, Bv21FindingsAreWhatTheProfileDoesNotAllow) {
    using packaging::ContentKind;
    const std::vector<std::string> credits = {"FFOC", "FFEC", "FFMC"};
    struct Case {
        const char* name;
        PackageChoice choice;
        std::vector<std::string> findings;
    };
    const auto smpte = [&](std::int32_t width, std::int32_t height, std::int64_t rate) {
        return PackageChoice{base::Standard::Smpte, true, width, height, rate, 1, ContentKind::Feature, credits};
    };
    const auto feature = [](PackageChoice choice, std::vector<std::string> markers) {
        choice.markerLabels = std::move(markers);
        return choice;
    };
    const auto kind = [](PackageChoice choice, ContentKind contentKind) {
        choice.kind = contentKind;
        choice.markerLabels.clear();
        return choice;
    };
    const Case cases[] = {
        {"Flat 24", smpte(1998, 1080, 24), {}},
        {"Scope 48", smpte(2048, 858, 48), {}},
        {"Flat 25", smpte(1998, 1080, 25), {}},
        {"4K Flat 24", smpte(3996, 2160, 24), {}},
        {"Flat 60",
         smpte(1998, 1080, 60),
         {"60 fps at 2K is outside the Bv2.1 profile, which has 24, 25 and 48 fps at 2K"}},
        {"Scope 30",
         smpte(2048, 858, 30),
         {"30 fps at 2K is outside the Bv2.1 profile, which has 24, 25 and 48 fps at 2K"}},
        {"4K Scope 25", smpte(4096, 1716, 25), {"25 fps at 4K is outside the Bv2.1 profile, which has 24 fps at 4K"}},
        {"Full 25",
         smpte(2048, 1080, 25),
         {"the Full container (2048x1080) is outside the Bv2.1 profile, which has Flat and Scope"}},
        {"4K Full 24",
         smpte(4096, 2160, 24),
         {"the Full container (4096x2160) is outside the Bv2.1 profile, which has Flat and Scope"}},
        {"a feature without credits markers",
         feature(smpte(1998, 1080, 24), {}),
         {"a feature without an FFEC (end credits) or an FFMC (moving credits) marker is outside the Bv2.1 profile"}},
        {"a feature without FFMC",
         feature(smpte(1998, 1080, 24), {"FFEC"}),
         {"a feature without an FFMC (moving credits) marker is outside the Bv2.1 profile"}},
        {"a trailer needs none", kind(smpte(1998, 1080, 24), ContentKind::Trailer), {}},
        {"sound alone has no picture rules",
         PackageChoice{base::Standard::Smpte, false, 0, 0, 60, 1, ContentKind::Test},
         {}},
        {"Interop is not the profile's", PackageChoice{base::Standard::Interop, true, 2048, 1080, 25, 1}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutsideBv21(c.choice), c.findings) << c.name;
    }
}

TEST(DeliveryRules, RatesOfEachStandard) {
    EXPECT_EQ(FrameRatesText(base::Standard::Interop, false), "24 or 25");
    EXPECT_EQ(FrameRatesText(base::Standard::Smpte, false), "24, 25, 30, 48, 50 or 60");
    EXPECT_EQ(FrameRatesText(base::Standard::Smpte, true), "24, 25 or 30");
    EXPECT_TRUE(IsFrameRate(base::Standard::Smpte, false, 60, 1));
    EXPECT_FALSE(IsFrameRate(base::Standard::Smpte, true, 48, 1));
    EXPECT_FALSE(IsFrameRate(base::Standard::Smpte, false, 24000, 1001));
    EXPECT_TRUE(CarriesSevenOne(base::Standard::Smpte));
    EXPECT_FALSE(CarriesSevenOne(base::Standard::Interop));
}

TEST(LanguageTag, WellFormedTagsOfRfc5646) {
    for (const char* tag : {"en", "fr", "de-CH", "zh-Hant-TW", "es-419", "sr-Latn-RS", "yue", "zh-yue-HK", "sl-rozaj",
                            "de-CH-1901", "en-US-x-twain", "x-private", "en-a-bbb-x-a-ccc", "EN-gb"}) {
        EXPECT_TRUE(IsLanguageTag(tag)) << tag;
    }
    for (const char* tag : {"", "e", "english!", "en_US", "en-", "-en", "en--US", "123", "en-US-x", "en-a",
                            "toolongname", "en-a-b", "de-x-abcdefghi"}) {
        EXPECT_FALSE(IsLanguageTag(tag)) << tag;
    }
}

}  // namespace
}  // namespace vantrel::exportjob
