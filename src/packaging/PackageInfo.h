#pragma once
#include <map>
#include <optional>
#include <string>

#include "base/Uuid.h"
#include "packaging/CompositionSettings.h"
#include "packaging/SubtitleTrackInfo.h"

namespace vantrel::packaging {

/// What packaging needs to know of a package: its title and its track files.
struct PackageInfo {
    std::wstring title;                                // last directory component, "." and space made "_"
    std::wstring directory;                            // without a trailing separator
    std::map<base::Uuid, std::wstring> pictureTracks;  // asset id -> bare file name
    std::map<base::Uuid, std::wstring> soundTracks;
    CompositionSettings composition;
    std::map<base::Uuid, base::Uuid> keyIds = {};     // track asset id -> the KeyId of its encrypted essence
    std::optional<SubtitleTrackInfo> subtitles = {};  // set when the package carries subtitles
    // The documents' identifiers, chosen when the export began; none: new ones from the writer's source.
    std::optional<base::Uuid> packingListId = {};
    std::optional<base::Uuid> playlistId = {};
};

}  // namespace vantrel::packaging
