#pragma once
#include <string>

#include "packaging/PackageDocument.h"

namespace vantrel::packaging {

/// The asset map: where on the volume each asset lies, each as one chunk of one file. The assets
/// add their own entries (PackageAsset::AddToAssetMap). Its own identifier is drawn from the
/// sources before the issue date is read.
class AssetMapDocument : public PackageDocument {
public:
    /// Writes the header in the table's standard: Interop has Id, VolumeCount, IssueDate, Issuer and
    /// Creator; SMPTE (ST 429-9) Id, AnnotationText (the title), Creator, VolumeCount, IssueDate and
    /// Issuer.
    AssetMapDocument(const std::wstring& directory, const std::wstring& title, const DocumentTable& table,
                     const PackagingSources& sources);

    /// Appends one Asset: Id, PackingList "true" when it is the packing list, and a ChunkList of one
    /// Chunk (Path, VolumeIndex 1, Offset 0, Length of the file). Opening the file measures it; one
    /// that cannot be opened raises the read stream's std::runtime_error.
    void AppendAsset(const base::Uuid& id, const std::wstring& fileName, bool packingList);

private:
    // The header fields in the standard's order, then the asset list it returns.
    XmlElement AppendHeader(const std::wstring& title);

    std::wstring _directory;
    XmlElement _assetList;
};

}  // namespace vantrel::packaging
