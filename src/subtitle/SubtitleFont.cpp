#include "subtitle/SubtitleFont.h"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <fontconfig/fontconfig.h>

#include "subtitle/SubtitleError.h"

namespace vantrel::subtitle {
namespace {

struct PatternFreer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFreer>;
struct ConfigFreer {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigFreer>;

// sfnt version tags: TrueType outlines (0x00010000 or "true") and CFF outlines ("OTTO").
bool IsFontFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 4> tag{};
    if (!file.read(tag.data(), tag.size())) {
        return false;
    }
    return std::memcmp(tag.data(), "\x00\x01\x00\x00", 4) == 0 || std::memcmp(tag.data(), "true", 4) == 0 ||
           std::memcmp(tag.data(), "OTTO", 4) == 0;
}

}  // namespace

SubtitleFont DefaultFont() {
    const std::string missing = std::string("the subtitle font ") + kDefaultFontFamily +
                                " is not installed (Debian's fonts-liberation2); choose one with --subtitle-font";
    // A configuration of our own, released after the search: the host's (and libass's) fontconfig
    // state is theirs.
    const ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) {
        BOOST_THROW_EXCEPTION(SubtitleError("find the subtitle font", "fontconfig cannot start"));
    }
    const std::string query = std::string(kDefaultFontFamily) + ":style=Regular";
    const PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str())));
    if (!pattern) {
        throw std::bad_alloc();
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        std::string(reinterpret_cast<const char*>(family)) != kDefaultFontFamily) {
        BOOST_THROW_EXCEPTION(SubtitleError(missing));
    }
    return FontFromFile(reinterpret_cast<const char*>(file));
}

SubtitleFont FontFromFile(const std::filesystem::path& path) {
    const std::string what = "subtitle font '" + path.string() + "'";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        BOOST_THROW_EXCEPTION(
            SubtitleError(what, std::filesystem::exists(path, error) ? "is not a file" : "does not exist"));
    }
    if (!IsFontFile(path)) {
        BOOST_THROW_EXCEPTION(SubtitleError(what, "is not a TrueType or OpenType font"));
    }
    return {path, std::filesystem::file_size(path)};
}

}  // namespace vantrel::subtitle
