// The Interop asset map (PROTO-ASDCP-AM-20040311).
#include "packaging/AssetMapDocument.h"

#include "base/ReadFileStream.h"
#include "packaging/Identifiers.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {

AssetMapDocument::AssetMapDocument(const std::wstring& directory, const PackagingSources& sources)
    : InteropDocument(kAssetMapNamespace, "AssetMap", sources), _directory(directory), _assetList(AppendHeader()) {}

XmlElement AssetMapDocument::AppendHeader() {
    XmlElement root = Root();
    AppendId(Sources().newUuid());
    root.Append("VolumeCount", "1");
    AppendIssue();
    return root.Append("AssetList");
}

void AssetMapDocument::AppendAsset(const base::Uuid& id, const std::wstring& fileName, bool packingList) {
    XmlElement asset = _assetList.Append("Asset");
    asset.Append("Id", UrnText(id));
    if (packingList) {
        asset.Append("PackingList", "true");
    }
    XmlElement chunk = asset.Append("ChunkList").Append("Chunk");
    chunk.Append("Path", fileName);
    chunk.Append("VolumeIndex", "1");
    chunk.Append("Offset", "0");
    base::ReadFileStream file(PackageFilePath(_directory, fileName));
    chunk.Append("Length", std::to_string(file.Length()));
}

}  // namespace vantrel::packaging
