#pragma once
#include <string>
#include <string_view>

#include "packaging/PackageDigests.h"
#include "packaging/PackageDocument.h"

namespace vantrel::packaging {

/// The packing list: every file the package delivers with its SHA-1 digest and size. The assets
/// add their own entries (PackageAsset::AddToPkl). The structure is the same in both standards;
/// the namespace and the asset types are the table's.
class PklDocument : public PackageDocument {
public:
    /// Writes the header (Id, AnnotationText, IssueDate, Issuer, Creator) and opens the asset list.
    PklDocument(const base::Uuid& pklId, const std::wstring& title, const DocumentTable& table,
                const PackagingSources& sources);

    /// Appends one Asset: Id, AnnotationText (the file name, when annotated), Hash, Size, Type and
    /// OriginalFileName.
    void AppendAsset(const base::Uuid& id, const std::wstring& fileName, std::string_view type, bool annotated,
                     const FileDigest& digest);

private:
    XmlElement AppendHeader(const base::Uuid& pklId, const std::wstring& title);

    XmlElement _assetList;
};

}  // namespace vantrel::packaging
