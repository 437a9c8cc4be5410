// Shared header fields of the composition playlist, packing list and asset map: Interop
// (PROTO-ASDCP-CPL-20040511, PROTO-ASDCP-PKL-20040311, PROTO-ASDCP-AM-20040311) and SMPTE
// (ST 429-7, ST 429-8, ST 429-9).
#include "packaging/PackageDocument.h"

#include "packaging/Identifiers.h"
#include "packaging/IssueDate.h"

namespace vantrel::packaging {
namespace {

constexpr std::string_view kIssuer = "Vantrel";

}  // namespace

PackageDocument::PackageDocument(std::string_view namespaceUri, std::string_view rootName, const DocumentTable& table,
                                 const PackagingSources& sources)
    : _document(namespaceUri, rootName, table.declaration), _table(table), _sources(sources) {}

void PackageDocument::AppendId(const base::Uuid& id) { Root().Append("Id", UrnText(id)); }

void PackageDocument::AppendIssue() {
    AppendIssueDate();
    AppendIssuer();
    AppendCreator();
}

void PackageDocument::AppendIssueDate() { Root().Append("IssueDate", IssueDateText(_sources.clock())); }

void PackageDocument::AppendIssuer() { Root().Append("Issuer", kIssuer); }

void PackageDocument::AppendCreator() { Root().Append("Creator", kIssuer); }

}  // namespace vantrel::packaging
