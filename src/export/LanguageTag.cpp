// RFC 5646 section 2.1, the "langtag" production (grandfathered tags aside).
#include "export/LanguageTag.h"

#include <algorithm>
#include <vector>

namespace vantrel::exportjob {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }

bool All(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }
bool Letters(std::string_view s, std::size_t least, std::size_t most) {
    return s.size() >= least && s.size() <= most && All(s, IsAlpha);
}

// Private use: "x" and one or more subtags of 1 to 8 letters or digits, to the end.
bool PrivateUse(const std::vector<std::string_view>& subtags, std::size_t at) {
    return at + 1 < subtags.size() && (subtags[at] == "x" || subtags[at] == "X");
}

}  // namespace

bool IsLanguageTag(std::string_view tag) {
    std::vector<std::string_view> subtags;
    for (std::size_t start = 0;;) {
        const std::size_t end = tag.find('-', start);
        subtags.push_back(tag.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    for (const std::string_view subtag : subtags) {
        if (subtag.empty() || subtag.size() > 8 || !All(subtag, IsAlnum)) {
            return false;
        }
    }
    std::size_t at = 0;
    if (PrivateUse(subtags, 0)) {
        return true;
    }
    const std::string_view language = subtags[at++];
    if (!Letters(language, 2, 8)) {
        return false;
    }
    if (language.size() <= 3) {
        for (int extended = 0; extended < 3 && at < subtags.size() && Letters(subtags[at], 3, 3); ++extended) {
            ++at;
        }
    }
    if (at < subtags.size() && Letters(subtags[at], 4, 4)) {
        ++at;  // script
    }
    if (at < subtags.size() && (Letters(subtags[at], 2, 2) || (subtags[at].size() == 3 && All(subtags[at], IsDigit)))) {
        ++at;  // region
    }
    while (at < subtags.size() &&
           (subtags[at].size() >= 5 || (subtags[at].size() == 4 && IsDigit(subtags[at].front())))) {
        ++at;  // variant
    }
    while (at < subtags.size() && subtags[at].size() == 1 && !PrivateUse(subtags, at)) {
        if (subtags[at] == "x" || subtags[at] == "X") {
            return false;
        }
        ++at;  // extension singleton, then its subtags of 2 to 8
        const std::size_t first = at;
        while (at < subtags.size() && subtags[at].size() >= 2) {
            ++at;
        }
        if (at == first) {
            return false;
        }
    }
    if (at < subtags.size() && PrivateUse(subtags, at)) {
        return true;
    }
    return at == subtags.size();
}

}  // namespace vantrel::exportjob
