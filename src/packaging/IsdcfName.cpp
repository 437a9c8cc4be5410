// The ISDCF Digital Cinema Naming Convention (version 9) title.
#include "packaging/IsdcfName.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "base/Exception.h"
#include "base/WideText.h"

namespace vantrel::packaging {
namespace {

constexpr std::size_t kFilmTitleLength = 14;

// U+00C0 to U+00FF without their accents; a space where there is no letter (the signs x and /).
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTsaaaaaaaceeeeiiiidnooooo ouuuuyty";
static_assert(kLatin1Letters.size() == 0x40);

bool IsAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The title's words, by Latin letters and digits, each capitalised, joined, cut to 14.
std::string FilmTitle(const std::wstring& title) {
    std::string joined;
    bool wordStart = true;
    for (const wchar_t wide : title) {
        char32_t c = static_cast<char32_t>(wide);
        if (c >= 0xC0 && c <= 0xFF) {
            c = static_cast<char32_t>(kLatin1Letters[c - 0xC0]);
        }
        if (!IsAsciiAlnum(c)) {
            wordStart = true;
            continue;
        }
        const char letter = static_cast<char>(c);
        joined.push_back(wordStart ? Upper(letter) : letter);
        wordStart = false;
    }
    if (joined.empty()) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("the title '" + base::Utf8FromWide(title) +
                                                    "' holds no Latin letter or digit for the naming convention"));
    }
    return joined.substr(0, kFilmTitleLength);
}

std::string_view KindCode(ContentKind kind) {
    switch (kind) {
        case ContentKind::Feature:
            return "FTR";
        case ContentKind::Trailer:
            return "TLR";
        case ContentKind::Teaser:
            return "TSR";
        case ContentKind::Short:
            return "SHR";
        case ContentKind::Test:
            return "TST";
        case ContentKind::Advertisement:
            return "ADV";
        case ContentKind::Rating:
            return "RTG-F";
        case ContentKind::Transitional:
            return "XSN";
        case ContentKind::Psa:
            return "PSA";
        case ContentKind::Policy:
            return "POL";
    }
    return "FTR";
}

std::string ContentType(ContentKind kind, const PictureTrackInfo& picture) {
    std::string type(KindCode(kind));
    const double rate =
        static_cast<double>(picture.editRateNumerator) / static_cast<double>(picture.editRateDenominator);
    const long rounded = std::lround(rate);
    if (rounded != 24) {
        type += "-" + std::to_string(rounded);
    }
    return type;
}

// Flat 1.85, Full 1.90 and Scope 2.39, told apart halfway between them.
std::string_view AspectRatio(const PictureTrackInfo& picture) {
    const double ratio = static_cast<double>(picture.width) / picture.height;
    return ratio < 1.875 ? "F" : ratio < 2.145 ? "C" : "S";
}

// The primary subtag of an RFC 5646 tag in capitals ("en-US" gives "EN"); "XX" when empty.
std::string LanguageCode(const std::string& tag) {
    std::string code;
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            break;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            code.push_back(Upper(c));
        }
    }
    return code.empty() ? "XX" : code;
}

// A naming field in capitals, with only A-Z, 0-9 and "+"; "XX" when nothing is left.
std::string FieldCode(const std::string& text) {
    std::string code;
    for (const char c : text) {
        const char upper = Upper(c);
        if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') || upper == '+') {
            code.push_back(upper);
        }
    }
    return code;
}

std::string OrUnknown(std::string code) { return code.empty() ? "XX" : code; }

std::string AudioCode(std::int32_t channelCount) {
    switch (channelCount) {
        case 0:
            return "MOS";
        case 1:
            return "10";
        case 2:
            return "20";
        case 6:
            return "51";
        case 8:
            return "71";
        default:
            BOOST_THROW_EXCEPTION(std::invalid_argument("the naming convention has no audio code for " +
                                                        std::to_string(channelCount) + " channels"));
    }
}

std::string DateCode(std::chrono::sys_days date) {
    const std::chrono::year_month_day day{date};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

std::wstring IsdcfName(const std::wstring& title, const CompositionSettings& composition,
                       const PictureTrackInfo& picture, const SoundTrackInfo& sound, std::chrono::sys_days date) {
    if (picture.width <= 0 || picture.height <= 0 || picture.editRateDenominator <= 0) {
        BOOST_THROW_EXCEPTION(
            std::invalid_argument("the naming convention describes a picture, and the package has none"));
    }
    const NamingFields naming = composition.naming.value_or(NamingFields{});
    std::string territory = OrUnknown(FieldCode(naming.territory));
    if (const std::string rating = FieldCode(naming.rating); !rating.empty()) {
        territory += "-" + rating;
    }
    const bool fourK = picture.width > 2048 || picture.height > 1080;
    const std::string fields[] = {
        FilmTitle(title),
        ContentType(composition.kind, picture),
        std::string(AspectRatio(picture)),
        LanguageCode(composition.audioLanguage) + "-" + LanguageCode(composition.subtitleLanguage),
        territory,
        AudioCode(sound.channelCount),
        fourK ? "4K" : "2K",
        OrUnknown(FieldCode(naming.studio)),
        DateCode(date),
        OrUnknown(FieldCode(naming.facility)),
        composition.standard == base::Standard::Smpte ? "SMPTE" : "IOP",
        "OV",
    };
    std::string name;
    for (const std::string& field : fields) {
        name += (name.empty() ? "" : "_") + field;
    }
    return base::WideFromUtf8(name);
}

void ApplyNamingConvention(PackageInfo& package, const PictureTrackInfo& picture, const SoundTrackInfo& sound,
                           std::chrono::sys_days date) {
    if (!package.composition.naming) {
        return;
    }
    package.composition.fullTitle = package.title;
    package.title = IsdcfName(package.title, package.composition, picture, sound, date);
}

}  // namespace vantrel::packaging
