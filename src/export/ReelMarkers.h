#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packaging/CompositionSettings.h"

namespace vantrel::exportjob {

/// The labels of the reel markers the composition playlist standard names (SMPTE ST 429-7), first and last
/// frames: of the composition (FFOC, LFOC), title credits (FFTC, LFTC), intermission (FFOI, LFOI), end credits
/// (FFEC, LFEC), moving credits (FFMC, LFMC), ratings band (FFOB, LFOB) and FFDC, LFDC.
std::span<const std::string_view> ReelMarkerLabels();

/// True for one of ReelMarkerLabels.
bool IsReelMarkerLabel(std::string_view label);

/// Markers as the ReelMarkers parameter holds them: "LABEL=FRAME" joined by ",", in the order given.
std::string ReelMarkersText(const std::vector<packaging::ReelMarker>& markers);

/// The markers of a ReelMarkersText, each checked: a known label, given once, at a frame from 0 to frameCount - 1;
/// a first-frame marker not after its last-frame one. Raises ExportError naming the first that is not.
std::vector<packaging::ReelMarker> ParseReelMarkers(std::string_view text, std::int64_t frameCount);

}  // namespace vantrel::exportjob
