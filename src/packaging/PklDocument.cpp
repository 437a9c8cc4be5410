// The Interop packing list (PROTO-ASDCP-PKL-20040311); digests are SHA-1 (FIPS 180-4) in Base64
// (RFC 4648).
#include "packaging/PklDocument.h"

#include "base/Exception.h"
#include "base/ReadFileStream.h"
#include "base/WideText.h"
#include "packaging/DocumentValues.h"
#include "packaging/Identifiers.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {

PklDocument::PklDocument(const base::Uuid& pklId, const std::wstring& title, const std::wstring& directory,
                         packaging::HashAlgorithm& hash, const PackagingSources& sources)
    : InteropDocument(kPklNamespace, "PackingList", sources),
      _directory(directory),
      _hash(hash),
      _assetList(AppendHeader(pklId, title)) {}

XmlElement PklDocument::AppendHeader(const base::Uuid& pklId, const std::wstring& title) {
    XmlElement root = Root();
    AppendId(pklId);
    root.Append("AnnotationText", title);
    AppendIssue();
    return root.Append("AssetList");
}

void PklDocument::AppendAsset(const base::Uuid& id, const std::wstring& fileName, std::string_view type,
                              bool annotated) {
    XmlElement asset = _assetList.Append("Asset");
    asset.Append("Id", UrnText(id));
    if (annotated) {
        asset.Append("AnnotationText", fileName);
    }
    const std::wstring path = PackageFilePath(_directory, fileName);
    _hash.Initialize();
    base::ReadFileStream file(path);
    try {
        _hash.Update(file);
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(
            base::IOException("Could not digest file '" + base::Utf8FromWide(path) + "': " + error.what()));
    }
    asset.Append("Hash", Base64Text(_hash.Finish()));
    asset.Append("Size", std::to_string(file.Length()));
    asset.Append("Type", type);
    asset.Append("OriginalFileName", fileName);
}

}  // namespace vantrel::packaging
