// The Interop packing list (PROTO-ASDCP-PKL-20040311); digests are SHA-1 (FIPS 180-4) in Base64
// (RFC 4648).
#include "packaging/PklDocument.h"

#include "mxf_exporter/exporter/Exception.h"
#include "mxf_exporter/exporter/ReadFileStream.h"
#include "mxf_exporter/exporter/WideText.h"
#include "packaging/DocumentValues.h"
#include "packaging/Identifiers.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {

PklDocument::PklDocument(const exporter::Uuid& pklId, const std::wstring& title, const std::wstring& directory,
                         exporter::HashAlgorithm& hash, const PackagingSources& sources)
    : InteropDocument(kPklNamespace, "PackingList", sources), _directory(directory), _hash(hash),
      _assetList(AppendHeader(pklId, title)) {}

XmlElement PklDocument::AppendHeader(const exporter::Uuid& pklId, const std::wstring& title) {
    XmlElement root = Root();
    AppendId(pklId);
    root.Append("AnnotationText", title);
    AppendIssue();
    return root.Append("AssetList");
}

void PklDocument::AppendAsset(const exporter::Uuid& id, const std::wstring& fileName, std::string_view type,
                              bool annotated) {
    XmlElement asset = _assetList.Append("Asset");
    asset.Append("Id", UrnText(id));
    if (annotated) {
        asset.Append("AnnotationText", fileName);
    }
    const std::wstring path = PackageFilePath(_directory, fileName);
    _hash.Initialize();
    exporter::ReadFileStream file(path);
    try {
        _hash.Update(file);
    } catch (const exporter::IOException& error) {
        BOOST_THROW_EXCEPTION(exporter::IOException("Could not digest file '" + exporter::Utf8FromWide(path) +
                                                    "': " + error.what()));
    }
    asset.Append("Hash", Base64Text(_hash.Finish()));
    asset.Append("Size", std::to_string(file.Length()));
    asset.Append("Type", type);
    asset.Append("OriginalFileName", fileName);
}

}  // namespace vantrel::packaging
