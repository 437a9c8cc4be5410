#pragma once
// Writer of SMPTE timed-text track files (SMPTE 429-5): one ST 428-7 subtitle document clip-wrapped
// in OP-Atom (SMPTE 378M) with the SMPTE labels, each font it loads in a generic stream partition
// of its own after it; encrypted (SMPTE 429-6), the document and each font are encrypted triplets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mxf/EncryptedTriplet.h"
#include "mxf/Environment.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// A font of the document: the urn:uuid its LoadFont names, and its bytes.
struct TimedTextFont {
    Uuid id{};
    std::vector<std::uint8_t> bytes;
};

struct TimedTextTrackParameters {
    std::int64_t editRateNumerator = 24;  ///< the reel's edit rate: one of AllowedEditRates()
    std::int64_t editRateDenominator = 1;
    std::int64_t duration = 0;  ///< edit units: the reel's, for which the document plays
    Uuid assetId{};             ///< the track file's, as the playlist's MainSubtitle names it
    Uuid documentId{};          ///< the document's own Id, its ResourceID in the descriptor
    std::string language;       ///< RFC 5646, the descriptor's language list; may be empty
    /// Set: the document and the fonts encrypted, their integrity packs numbered 1 (the document),
    /// then 2, 3, ... (the fonts in order), as asdcplib counts a timed-text file's elements.
    std::optional<TrackEncryption> encryption = {};
};

/// Writes the whole file at once: header, body partition with the document, the fonts' generic
/// streams, footer with the one-entry index, random index pack. The header states `duration` for
/// every track and the descriptor. `path` is UTF-8. Raises MxfArgumentError for an edit rate the
/// format does not allow or a duration below 1, base::FileError when the file cannot be written.
void WriteTimedTextTrackFile(std::string path, const TimedTextTrackParameters& parameters, const std::string& document,
                             const std::vector<TimedTextFont>& fonts, WriterEnvironment environment = {});

}  // namespace vantrel::mxf
