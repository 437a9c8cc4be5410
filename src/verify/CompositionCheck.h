#pragma once
// What a SMPTE playlist says of its composition beyond the track files it plays, against those
// files: its content kind, the reels' markers, and the composition metadata (picture areas, sound
// configuration and sample rate).
#include "packaging/DocumentTable.h"
#include "verify/Findings.h"
#include "verify/PackageDocuments.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {

/// Adds a note for each thing `playlist` says that its track files in `files` or its standard's
/// `table` contradict. The profile's own expectations are CheckProfile's.
void CheckComposition(const CompositionPlaylist& playlist, const packaging::DocumentTable& table,
                      const TrackFilesById& files, Findings& findings);

}  // namespace vantrel::verify
