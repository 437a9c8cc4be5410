// The asset map: Interop (PROTO-ASDCP-AM-20040311) and SMPTE (ST 429-9).
#include "packaging/AssetMapDocument.h"

#include "base/ReadFileStream.h"
#include "packaging/Identifiers.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {

AssetMapDocument::AssetMapDocument(const std::wstring& directory, const std::wstring& title, const DocumentTable& table,
                                   const PackagingSources& sources)
    : PackageDocument(table.assetMapNamespace, "AssetMap", table, sources),
      _directory(directory),
      _assetList(AppendHeader(title)) {}

XmlElement AssetMapDocument::AppendHeader(const std::wstring& title) {
    XmlElement root = Root();
    AppendId(Sources().newUuid());
    switch (Table().standard) {
        case base::Standard::Interop:
            root.Append("VolumeCount", "1");
            AppendIssue();
            break;
        case base::Standard::Smpte:
            root.Append("AnnotationText", title);
            AppendCreator();
            root.Append("VolumeCount", "1");
            AppendIssueDate();
            AppendIssuer();
            break;
    }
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
