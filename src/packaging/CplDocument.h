#pragma once
#include "packaging/InteropDocument.h"
#include "packaging/PackageInfo.h"
#include "packaging/TrackInfo.h"

namespace vantrel::packaging {

/// The composition playlist: one reel playing every picture track file, then every sound track
/// file of the package, in map order. Each asset's IntrinsicDuration is its own track
/// description's duration; its Duration is the shorter of the picture and sound durations when
/// the package has both kinds of track (so they play the same length), otherwise its own.
/// The reel's identifier is drawn from the sources after the issue date has been read.
class CplDocument : public InteropDocument {
public:
    CplDocument(const base::Uuid& cplId, const packaging::PackageInfo& package,
                const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                const PackagingSources& sources);
};

}  // namespace vantrel::packaging
