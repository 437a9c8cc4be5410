#pragma once
#include "packaging/PackageDigests.h"
#include "packaging/PackageDocument.h"
#include "packaging/PackageInfo.h"
#include "packaging/TrackInfo.h"

namespace vantrel::packaging {

/// The composition playlist of package.composition.standard: one reel playing every picture track
/// file, then every sound track file of the package, in map order. Each asset's IntrinsicDuration is
/// its own track description's duration; its Duration is the shorter of the picture and sound
/// durations when the package has both kinds of track (so they play the same length), otherwise
/// its own.
///
/// SMPTE (ST 429-7) adds the content version's identifier; the reel's main markers (the
/// composition's markers within the reel, FFOC at edit unit 1 and LFOC at the last edit unit where
/// absent, as the Bv2.1 profile asks); the Hash of each track file (taken from digests, which the
/// packing list then reuses); the sound's language; and, when the package has a picture, the
/// composition metadata of ST 429-16 naming the Bv2.1 application profile (SMPTE RDD 52).
///
/// Identifiers are drawn from the sources after the issue date has been read: the content version's
/// (SMPTE), the reel's, then the markers' and the composition metadata's (SMPTE, when written).
class CplDocument : public PackageDocument {
public:
    CplDocument(const base::Uuid& cplId, const packaging::PackageInfo& package,
                const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                PackageDigests& digests, const PackagingSources& sources);
};

}  // namespace vantrel::packaging
