#pragma once
#include <string>
#include <string_view>

#include "base/Uuid.h"
#include "packaging/PackagingSources.h"
#include "packaging/XmlDocument.h"

// What the composition playlist, the packing list and the asset map share.
namespace vantrel::packaging {

/// The published Interop namespaces.
inline constexpr std::string_view kCplNamespace = "http://www.digicine.com/PROTO-ASDCP-CPL-20040511#";
inline constexpr std::string_view kPklNamespace = "http://www.digicine.com/PROTO-ASDCP-PKL-20040311#";
inline constexpr std::string_view kAssetMapNamespace = "http://www.digicine.com/PROTO-ASDCP-AM-20040311#";

/// An Interop document under construction: its tree and the shared header fields. Each document
/// builds its elements in document order, one at a time, and is saved once.
class InteropDocument {
public:
    /// The saved form of the document (see XmlDocument::Serialize).
    std::string Serialize() const { return _document.Serialize(); }
    /// Saves the document; raises base::IOException when the file cannot be created or written.
    void Save(const std::wstring& path) const { _document.Save(path); }

protected:
    InteropDocument(std::string_view namespaceUri, std::string_view rootName, const PackagingSources& sources);
    ~InteropDocument() = default;

    XmlElement Root() { return _document.Root(); }
    const PackagingSources& Sources() const { return _sources; }

    /// Appends Id with the identifier's URN.
    void AppendId(const base::Uuid& id);
    /// Appends IssueDate (reading the clock now), Issuer and Creator.
    void AppendIssue();

private:
    XmlDocument _document;
    const PackagingSources& _sources;
};

}  // namespace vantrel::packaging
