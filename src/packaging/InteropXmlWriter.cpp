// The packaging documents of a package: composition playlist, packing list, asset map and volume
// index, Interop (PROTO-ASDCP-CPL-20040511, PROTO-ASDCP-PKL-20040311, PROTO-ASDCP-AM-20040311) or
// SMPTE (ST 429-7, ST 429-8, ST 429-9).
#include "packaging/InteropXmlWriter.h"

#include "packaging/AssetMapDocument.h"
#include "packaging/CplDocument.h"
#include "packaging/DocumentFile.h"
#include "packaging/DocumentTable.h"
#include "packaging/PackageAsset.h"
#include "packaging/PackageDigests.h"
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
    const base::Standard standard = package.composition.standard;
    const DocumentTable& table = DocumentTableOf(standard);
    const base::Uuid pklId = package.packingListId ? *package.packingListId : _sources.newUuid();
    const base::Uuid cplId = package.playlistId ? *package.playlistId : _sources.newUuid();
    const std::wstring& directory = package.directory;
    const PackageAsset pkl(PackageAsset::Kind::PackingList, pklId, PklFileName(pklId));
    const PackageAsset cpl(PackageAsset::Kind::CompositionPlaylist, cplId, CplFileName(cplId));
    const std::vector<PackageAsset> tracks = TrackAssets(package);
    PackageDigests digests(directory, *_hash);

    const auto save = [this, &directory](const PackageDocument& document, const PackageAsset& asset) {
        const std::string bytes = document.Serialize();
        WriteDocumentFile(PackageFilePath(directory, asset.FileName()), _signer ? _signer->Sign(bytes) : bytes);
    };
    // Each document is built, saved and released before the next one starts.
    save(CplDocument(cplId, package, _picture, _sound, digests, _sources), cpl);
    {
        PklDocument document(pklId, package.title, table, _sources);
        for (const PackageAsset& track : tracks) {
            track.AddToPkl(document, digests);
        }
        cpl.AddToPkl(document, digests);
        save(document, pkl);
    }
    {
        AssetMapDocument document(directory, package.title, table, _sources);
        pkl.AddToAssetMap(document);
        cpl.AddToAssetMap(document);
        for (const PackageAsset& track : tracks) {
            track.AddToAssetMap(document);
        }
        document.Save(PackageFilePath(directory, AssetMapFileName(standard)));
    }
    VolumeIndexDocument::Save(PackageFilePath(directory, VolumeIndexFileName(standard)), table);
}

}  // namespace vantrel::packaging
