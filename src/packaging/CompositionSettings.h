#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"

namespace vantrel::packaging {

/// The kinds of content a composition playlist names, in the standard's lowercase spelling.
enum class ContentKind { Feature, Trailer, Teaser, Short, Test, Advertisement, Rating, Transitional, Psa, Policy };

/// A reel marker: its label as the standard names it ("FFOC", "FFEC", "FFMC", "LFOC", ...) and the
/// edit unit of the reel it marks, counted from 0.
struct ReelMarker {
    std::string label;
    std::int64_t frame = 0;
};

/// The fields of a Digital Cinema Naming Convention title that the export settings do not give.
struct NamingFields {
    std::string territory;  // e.g. "US"
    std::string rating;     // e.g. "PG-13"
    std::string studio;     // e.g. "DI"
    std::string facility;   // e.g. "VT"
};

/// What a package's documents say of the composition beyond its title and its track files. With
/// every field at its default, the documents are the Interop ones exactly as before.
struct CompositionSettings {
    base::Standard standard = base::Standard::Interop;
    ContentKind kind = ContentKind::Feature;
    std::vector<ReelMarker> markers;     // FFOC and LFOC are added where absent
    std::string audioLanguage;           // RFC 5646, e.g. "en"; empty when not known
    std::string subtitleLanguage;        // RFC 5646; empty when the package has no subtitles
    std::optional<NamingFields> naming;  // set when the title is built by the naming convention
    // The title in full when the package title is the naming convention's; empty: the package title.
    std::wstring fullTitle = {};
};

}  // namespace vantrel::packaging
