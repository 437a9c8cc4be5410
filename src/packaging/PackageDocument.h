#pragma once
#include <string>
#include <string_view>

#include "base/Uuid.h"
#include "packaging/DocumentTable.h"
#include "packaging/PackagingSources.h"
#include "packaging/XmlDocument.h"

// What the composition playlist, the packing list and the asset map share, in either standard.
namespace vantrel::packaging {

/// A packaging document under construction: its tree, its standard's table and the shared header
/// fields. Each document builds its elements in document order, one at a time, and is saved once.
class PackageDocument {
public:
    /// The saved form of the document (see XmlDocument::Serialize).
    std::string Serialize() const { return _document.Serialize(); }
    /// Saves the document; raises base::IOException when the file cannot be created or written.
    void Save(const std::wstring& path) const { _document.Save(path); }

    const DocumentTable& Table() const { return _table; }

protected:
    /// The root element lies in namespaceUri; the declaration is the table's.
    PackageDocument(std::string_view namespaceUri, std::string_view rootName, const DocumentTable& table,
                    const PackagingSources& sources);
    ~PackageDocument() = default;

    XmlElement Root() { return _document.Root(); }
    const PackagingSources& Sources() const { return _sources; }

    /// Appends Id with the identifier's URN.
    void AppendId(const base::Uuid& id);
    /// Appends IssueDate (reading the clock now), Issuer and Creator.
    void AppendIssue();
    /// The three on their own, for a document that orders them otherwise.
    void AppendIssueDate();
    void AppendIssuer();
    void AppendCreator();

private:
    XmlDocument _document;
    const DocumentTable& _table;
    const PackagingSources& _sources;
};

}  // namespace vantrel::packaging
