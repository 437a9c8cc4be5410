#include "packaging/PackageNaming.h"

#include <algorithm>
#include <cstdint>

#include "packaging/AsciiTransliteration.h"
#include "packaging/Identifiers.h"

namespace vantrel::packaging {
namespace {

// Characters XML 1.0 allows: TAB, LF, CR, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF.
// TAB, LF and CR are allowed, but a title carries none of them.
bool TitleCarries(char32_t c) {
    return (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::wstring LastComponent(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"/\\");
    if (separator == std::wstring::npos) {
        return path;
    }
    if (separator + 1 == path.size()) {
        return L".";
    }
    return path.substr(separator + 1);
}

bool IsStemCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-';
}

bool IsTrimmed(wchar_t c) { return c == L'_' || c == L'-'; }

void TrimEnd(std::wstring& stem) {
    while (!stem.empty() && IsTrimmed(stem.back())) {
        stem.pop_back();
    }
}

// The fixed names of the volume's documents, per standard.
struct VolumeFileNames {
    const wchar_t* assetMap;
    const wchar_t* volumeIndex;
};
constexpr VolumeFileNames kInteropVolumeFiles{L"ASSETMAP", L"VOLINDEX"};
constexpr VolumeFileNames kSmpteVolumeFiles{L"ASSETMAP.xml", L"VOLINDEX.xml"};

const VolumeFileNames& VolumeFilesOf(base::Standard standard) {
    return standard == base::Standard::Smpte ? kSmpteVolumeFiles : kInteropVolumeFiles;
}

}  // namespace

std::wstring PackageTitle(const std::wstring& directoryPath) {
    const std::wstring component = LastComponent(directoryPath);
    std::wstring title;
    title.reserve(component.size());
    for (std::size_t i = 0; i < component.size(); ++i) {
        const wchar_t c = component[i];
        if constexpr (sizeof(wchar_t) == 2) {
            // UTF-16: a proper surrogate pair is one character above U+FFFF, which XML allows.
            if (IsHighSurrogate(c) && i + 1 < component.size() && IsLowSurrogate(component[i + 1])) {
                title.push_back(c);
                title.push_back(component[++i]);
                continue;
            }
        }
        const auto point = static_cast<char32_t>(c);
        title.push_back(c == L'.' || c == L' ' || !TitleCarries(point) ? L'_' : c);
    }
    return title;
}

std::wstring TrackFileStem(const std::wstring& title) {
    if (title.size() <= kMaxTrackFileStem && std::all_of(title.begin(), title.end(), IsStemCharacter)) {
        return title;
    }
    const bool ascii =
        std::all_of(title.begin(), title.end(), [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; });
    std::wstring stem;
    for (wchar_t c : ascii ? title : TransliteratedToAscii(title)) {
        c = c == L' ' ? L'_' : c;  // transliterated words are separated by spaces
        if (!IsStemCharacter(c) || (IsTrimmed(c) && stem.empty()) || (c == L'_' && stem.ends_with(L'_'))) {
            continue;
        }
        stem.push_back(c);
    }
    TrimEnd(stem);
    if (stem.size() > kMaxTrackFileStem) {
        stem.resize(kMaxTrackFileStem);
        TrimEnd(stem);
    }
    return stem;
}

std::wstring PictureTrackFileName(const std::wstring& title, const base::Uuid& assetId) {
    return TrackFileStem(title) + L"_" + base::UuidWideText(assetId) + L"_video.mxf";
}

std::wstring SoundTrackFileName(const std::wstring& title, const base::Uuid& assetId) {
    return TrackFileStem(title) + L"_" + base::UuidWideText(assetId) + L"_audio.mxf";
}

std::wstring CplFileName(const base::Uuid& cplId) { return L"CPL_" + base::UuidWideText(cplId) + L".xml"; }

std::wstring PklFileName(const base::Uuid& pklId) { return L"PKL_" + base::UuidWideText(pklId) + L".xml"; }

std::wstring AssetMapFileName(base::Standard standard) { return VolumeFilesOf(standard).assetMap; }

std::wstring VolumeIndexFileName(base::Standard standard) { return VolumeFilesOf(standard).volumeIndex; }

std::wstring PackageFilePath(const std::wstring& directory, const std::wstring& name) {
    return directory + L"/" + name;
}

}  // namespace vantrel::packaging
