#pragma once
#include <string>
#include <string_view>

#include "packaging/HashAlgorithm.h"
#include "packaging/InteropDocument.h"

namespace vantrel::packaging {

/// The packing list: every file the package delivers with its SHA-1 digest and size. The assets
/// add their own entries (PackageAsset::AddToPkl).
class PklDocument : public InteropDocument {
public:
    /// Writes the header; the hash engine digests every file the entries name and must outlive the
    /// document.
    PklDocument(const base::Uuid& pklId, const std::wstring& title, const std::wstring& directory,
                packaging::HashAlgorithm& hash, const PackagingSources& sources);

    /// Appends one Asset for the file named fileName in the package directory: Id, AnnotationText
    /// (the file name, when annotated), Hash (Base64 of its SHA-1), Size, Type and OriginalFileName.
    /// The file is read once, in 4096-byte blocks. A file that cannot be opened raises the read
    /// stream's std::runtime_error; one that ends before its measured length raises
    /// base::IOException naming the file.
    void AppendAsset(const base::Uuid& id, const std::wstring& fileName, std::string_view type, bool annotated);

private:
    // Appends Id, AnnotationText, IssueDate, Issuer and Creator, then the asset list it returns.
    XmlElement AppendHeader(const base::Uuid& pklId, const std::wstring& title);

    std::wstring _directory;
    packaging::HashAlgorithm& _hash;
    XmlElement _assetList;
};

}  // namespace vantrel::packaging
