// The asset map's path rules: the Interop asset map document (4.3.1, 6.4) and SMPTE 429-9 (7.1, A.2).
#include "verify/PortablePathCheck.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace vantrel::verify {

namespace {

constexpr std::size_t kMaxCharacters = 100;
constexpr std::size_t kMaxSegments = 10;

bool IsPortable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '/';
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The characters of UTF-8 text, each as its bytes, in the order of their code points.
std::set<std::string> NonportableCharacters(const std::string& path) {
    std::set<std::string> characters;
    for (std::size_t at = 0; at < path.size();) {
        std::size_t end = at + 1;
        while (end < path.size() && IsContinuationByte(path[end])) {
            ++end;
        }
        if (end != at + 1 || !IsPortable(path[at])) {
            characters.insert(path.substr(at, end - at));
        }
        at = end;
    }
    return characters;
}

std::size_t CharacterCount(const std::string& path) {
    std::size_t count = 0;
    for (const char c : path) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

std::size_t SegmentCount(const std::string& path) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        count += end > at ? 1 : 0;
        at = end + 1;
    }
    return count;
}

}  // namespace

void CheckPortablePath(const std::string& path, Findings& findings) {
    const std::size_t characters = CharacterCount(path);
    if (characters > kMaxCharacters) {
        findings.Error(NoteCode::OverlongAssetPath, path,
                       "the asset map's path is " + std::to_string(characters) + " characters long, more than the " +
                           std::to_string(kMaxCharacters) + " a path may have");
    }
    const std::size_t segments = SegmentCount(path);
    if (segments > kMaxSegments) {
        findings.Error(NoteCode::OverlongAssetPath, path,
                       "the asset map's path has " + std::to_string(segments) + " segments, more than the " +
                           std::to_string(kMaxSegments) + " a path may have");
    }
    const std::set<std::string> nonportable = NonportableCharacters(path);
    if (!nonportable.empty()) {
        std::string listed;
        for (const std::string& character : nonportable) {
            listed += (listed.empty() ? "'" : ", '") + character + "'";
        }
        findings.Error(NoteCode::NonportableAssetPath, path,
                       "the asset map's path holds " + listed +
                           ": a path may hold only ASCII letters, digits, '.', '_', '-' and '/'");
    }
}

}  // namespace vantrel::verify
