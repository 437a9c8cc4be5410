#pragma once
#include <string>

#include "base/Uuid.h"

// Identifiers of a package: random version-4 UUIDs (RFC 4122) and their text forms.
namespace vantrel::packaging {

/// A new random RFC 4122 version-4 identifier. Every call seeds a fresh generator (Boost.Uuid's
/// random generator, a Mersenne Twister seeded from the system's entropy), so no state carries over
/// from one identifier to the next.
base::Uuid NewUuid();

/// The 36-character text form: 16 bytes in order as lower-case hexadecimal pairs, "-" after bytes
/// 3, 5, 7 and 9 (8-4-4-4-12). The narrow form goes into documents, the wide one into file names.
std::string UuidText(const base::Uuid& id);
std::wstring UuidWideText(const base::Uuid& id);

/// "urn:uuid:" followed by the text form: the form every identifier element of a document carries.
std::string UrnText(const base::Uuid& id);

}  // namespace vantrel::packaging
