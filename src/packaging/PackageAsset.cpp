#include "packaging/PackageAsset.h"

#include <stdexcept>

#include "base/Exception.h"
#include "packaging/AssetMapDocument.h"
#include "packaging/PackageDigests.h"
#include "packaging/PklDocument.h"

namespace vantrel::packaging {

PackageAsset::PackageAsset(Kind kind, const base::Uuid& id, std::wstring fileName)
    : _kind(kind), _id(id), _fileName(std::move(fileName)) {}

void PackageAsset::AddToPkl(PklDocument& pkl, PackageDigests& digests) const {
    const DocumentTable& table = pkl.Table();
    switch (_kind) {
        case Kind::PictureTrack:
            pkl.AppendAsset(_id, _fileName, table.pictureType, true, digests.Of(_fileName));
            return;
        case Kind::SoundTrack:
            pkl.AppendAsset(_id, _fileName, table.soundType, true, digests.Of(_fileName));
            return;
        case Kind::CompositionPlaylist:
            pkl.AppendAsset(_id, _fileName, table.playlistType, false, digests.Of(_fileName));
            return;
        case Kind::PackingList:
            break;
    }
    BOOST_THROW_EXCEPTION(std::logic_error("The packing list does not list itself"));
}

void PackageAsset::AddToAssetMap(AssetMapDocument& assetMap) const {
    assetMap.AppendAsset(_id, _fileName, _kind == Kind::PackingList);
}

std::vector<PackageAsset> TrackAssets(const packaging::PackageInfo& package) {
    std::vector<PackageAsset> assets;
    for (const auto& [id, fileName] : package.pictureTracks) {
        assets.emplace_back(PackageAsset::Kind::PictureTrack, id, fileName);
    }
    for (const auto& [id, fileName] : package.soundTracks) {
        assets.emplace_back(PackageAsset::Kind::SoundTrack, id, fileName);
    }
    return assets;
}

}  // namespace vantrel::packaging
