// The Interop packaging documents of a package: composition playlist (PROTO-ASDCP-CPL-20040511),
// packing list (PROTO-ASDCP-PKL-20040311), asset map and volume index (PROTO-ASDCP-AM-20040311).
#include "packaging/InteropXmlWriter.h"

#include "packaging/AssetMapDocument.h"
#include "packaging/CplDocument.h"
#include "packaging/PackageAsset.h"
#include "packaging/PackageNaming.h"
#include "packaging/PklDocument.h"
#include "packaging/SHA1Algorithm.h"
#include "packaging/VolumeIndexDocument.h"

namespace vantrel::packaging {

InteropXmlWriter::InteropXmlWriter(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                                   packaging::HashAlgorithm* hash)
    : InteropXmlWriter(picture, sound, hash, PackagingSources{}) {}

InteropXmlWriter::InteropXmlWriter(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                                   packaging::HashAlgorithm* hash, PackagingSources sources)
    : _picture(picture),
      _sound(sound),
      _ownedHash(hash == nullptr ? new packaging::SHA1Algorithm : nullptr),
      _hash(hash == nullptr ? _ownedHash.get() : hash),
      _sources(std::move(sources)) {}

InteropXmlWriter::~InteropXmlWriter() = default;

void InteropXmlWriter::Write(const packaging::PackageInfo& package) {
    const base::Uuid pklId = package.packingListId ? *package.packingListId : _sources.newUuid();
    const base::Uuid cplId = package.playlistId ? *package.playlistId : _sources.newUuid();
    const std::wstring& directory = package.directory;
    const PackageAsset pkl(PackageAsset::Kind::PackingList, pklId, PklFileName(pklId));
    const PackageAsset cpl(PackageAsset::Kind::CompositionPlaylist, cplId, CplFileName(cplId));
    const std::vector<PackageAsset> tracks = TrackAssets(package);

    // Each document is built, saved and released before the next one starts.
    CplDocument(cplId, package, _picture, _sound, _sources).Save(PackageFilePath(directory, cpl.FileName()));
    {
        PklDocument document(pklId, package.title, directory, *_hash, _sources);
        for (const PackageAsset& track : tracks) {
            track.AddToPkl(document);
        }
        cpl.AddToPkl(document);
        document.Save(PackageFilePath(directory, pkl.FileName()));
    }
    {
        AssetMapDocument document(directory, _sources);
        pkl.AddToAssetMap(document);
        cpl.AddToAssetMap(document);
        for (const PackageAsset& track : tracks) {
            track.AddToAssetMap(document);
        }
        document.Save(PackageFilePath(directory, kAssetMapFileName));
    }
    VolumeIndexDocument::Save(PackageFilePath(directory, kVolumeIndexFileName));
}

}  // namespace vantrel::packaging
