#pragma once
#include <string>
#include <vector>

#include "base/Uuid.h"
#include "packaging/PackageInfo.h"

namespace vantrel::packaging {

class AssetMapDocument;
class PackageDigests;
class PklDocument;

/// One file of a package as the packing list and the asset map see it. Each asset writes its own
/// entries.
class PackageAsset {
public:
    enum class Kind { PackingList, CompositionPlaylist, PictureTrack, SoundTrack };

    PackageAsset(Kind kind, const base::Uuid& id, std::wstring fileName);

    Kind AssetKind() const { return _kind; }
    const base::Uuid& Id() const { return _id; }
    const std::wstring& FileName() const { return _fileName; }

    /// The entry with the file's digest (taken from digests, which reads the file when it has not
    /// yet) and the type the packing list's table names for the kind. The track files' entries carry
    /// an AnnotationText, the playlist's does not. The packing list does not list itself: calling
    /// this for it is a logic error.
    void AddToPkl(PklDocument& pkl, PackageDigests& digests) const;
    /// Only the packing list's entry carries PackingList "true".
    void AddToAssetMap(AssetMapDocument& assetMap) const;

private:
    Kind _kind;
    base::Uuid _id;
    std::wstring _fileName;
};

/// The package's track files: its picture tracks, then its sound tracks, each group in map order.
std::vector<PackageAsset> TrackAssets(const packaging::PackageInfo& package);

}  // namespace vantrel::packaging
