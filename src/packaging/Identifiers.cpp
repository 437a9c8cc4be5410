// Identifiers in documents: RFC 4122 UUIDs written as URNs.
#include "packaging/Identifiers.h"

namespace vantrel::packaging {

std::string UrnText(const base::Uuid& id) { return "urn:uuid:" + base::UuidText(id); }

}  // namespace vantrel::packaging
