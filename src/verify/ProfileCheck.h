#pragma once
// What the Bv2.1 application profile (SMPTE RDD 52) asks of a SMPTE composition beyond the
// standards: its containers and rates, its markers, its composition metadata naming the profile,
// the track files' hashes in the playlist and its titles. Each is a profile finding, which a
// package without errors may have and still play.
#include <vector>

#include "verify/Findings.h"
#include "verify/PackageDocuments.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {

/// Adds a profile finding for each thing of `playlist` (and the packing lists `lists` that hold
/// it) that the profile does not allow, with the track files in `files`.
void CheckProfile(const CompositionPlaylist& playlist, const std::vector<PackingList>& lists,
                  const TrackFilesById& files, Findings& findings);

}  // namespace vantrel::verify
