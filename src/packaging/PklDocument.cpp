// The packing list: Interop (PROTO-ASDCP-PKL-20040311) and SMPTE (ST 429-8).
#include "packaging/PklDocument.h"

#include "packaging/Identifiers.h"

namespace vantrel::packaging {

PklDocument::PklDocument(const base::Uuid& pklId, const std::wstring& title, const DocumentTable& table,
                         const PackagingSources& sources)
    : PackageDocument(table.pklNamespace, "PackingList", table, sources), _assetList(AppendHeader(pklId, title)) {}

XmlElement PklDocument::AppendHeader(const base::Uuid& pklId, const std::wstring& title) {
    XmlElement root = Root();
    AppendId(pklId);
    root.Append("AnnotationText", title);
    AppendIssue();
    return root.Append("AssetList");
}

void PklDocument::AppendAsset(const base::Uuid& id, const std::wstring& fileName, std::string_view type, bool annotated,
                              const FileDigest& digest) {
    XmlElement asset = _assetList.Append("Asset");
    asset.Append("Id", UrnText(id));
    if (annotated) {
        asset.Append("AnnotationText", fileName);
    }
    asset.Append("Hash", digest.hash);
    asset.Append("Size", std::to_string(digest.size));
    asset.Append("Type", type);
    asset.Append("OriginalFileName", fileName);
}

}  // namespace vantrel::packaging
