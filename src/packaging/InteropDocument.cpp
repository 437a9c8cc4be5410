// Shared header fields of the Interop composition playlist, packing list and asset map
// (PROTO-ASDCP-CPL-20040511, PROTO-ASDCP-PKL-20040311, PROTO-ASDCP-AM-20040311).
#include "packaging/InteropDocument.h"

#include "packaging/Identifiers.h"
#include "packaging/IssueDate.h"

namespace vantrel::packaging {
namespace {

constexpr std::string_view kIssuer = "Vantrel";

}  // namespace

InteropDocument::InteropDocument(std::string_view namespaceUri, std::string_view rootName,
                                 const PackagingSources& sources)
    : _document(namespaceUri, rootName), _sources(sources) {}

void InteropDocument::AppendId(const base::Uuid& id) { Root().Append("Id", UrnText(id)); }

void InteropDocument::AppendIssue() {
    XmlElement root = Root();
    root.Append("IssueDate", IssueDateText(_sources.clock()));
    root.Append("Issuer", kIssuer);
    root.Append("Creator", kIssuer);
}

}  // namespace vantrel::packaging
