#pragma once
#include <string>
#include <vector>

#include "base/Uuid.h"

namespace vantrel::packaging {

/// A file of a package that lies beside the documents and the track files, by its path in the
/// package ("/" between folders).
struct PackageFile {
    base::Uuid id;
    std::wstring fileName;
};

/// The subtitles of a package as the subtitle pass wrote them: the subtitle document (Interop) or
/// timed-text track file (SMPTE), with the fonts that lie beside an Interop document.
struct SubtitleTrackInfo {
    PackageFile track;
    std::vector<PackageFile> fonts = {};
    std::string language = {};  // RFC 5646
};

}  // namespace vantrel::packaging
