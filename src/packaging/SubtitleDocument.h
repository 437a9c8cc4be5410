#pragma once
#include <string>
#include <vector>

#include "base/Standard.h"
#include "base/Uuid.h"
#include "packaging/PackagingSources.h"
#include "subtitle/Cue.h"

namespace vantrel::packaging {

/// What a subtitle document says beside its cues.
struct SubtitleDocumentInfo {
    base::Uuid id;
    std::wstring title;                   // MovieTitle (Interop), ContentTitleText (SMPTE)
    std::string language;                 // RFC 5646
    std::string fontId;                   // the LoadFont's identifier, which the Font element refers to
    std::string fontUri;                  // Interop: the font file's name beside the document; SMPTE: its urn:uuid
    std::int64_t editRateNumerator = 24;  // SMPTE: the reel's edit rate, which the cues count in
    std::int64_t editRateDenominator = 1;
};

/// The subtitle document of one reel: Interop's DCSubtitle (Version 1.0, times in ticks of 4 ms) or
/// SMPTE's SubtitleReel (ST 428-7, times in edit units of the reel). The cues must be in the
/// document's time unit (ticks, or edit units) and are written in order, numbered from 1. Every
/// line is a Text element, bottom lines counted up from the bottom and top lines down from the top,
/// after the lines of cues that still show at the same edge (overlapping cues stand one above the
/// other); a line's runs of another style than its first are Font elements within it.
std::string SubtitleDocumentText(base::Standard standard, const SubtitleDocumentInfo& info,
                                 const std::vector<subtitle::PackageCue>& cues, const PackagingSources& sources);

/// The time of a cue as the document of the standard writes it: "HH:MM:SS:TTT" in ticks, or
/// "HH:MM:SS:EE" in edit units of `unitsPerSecond`.
std::string SubtitleTimeText(base::Standard standard, std::int64_t units, std::int64_t unitsPerSecond);

}  // namespace vantrel::packaging
