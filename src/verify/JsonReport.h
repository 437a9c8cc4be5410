#pragma once
// The findings of a verification as JSON, for scripts.
#include <string>

#include "verify/VerificationResult.h"

namespace vantrel::verify {

/// One JSON object: the verifier's "version" and the "commit" it was built from (when known),
/// "package", "standard" ("Interop", "SMPTE" or null when no document tells it), "errors",
/// "warnings", "profile" (the count of profile findings), "notes" (each with "severity", "code",
/// "file" and "message") and "pictures" (each with "file", "editRate", "frameBudget" and
/// "frameBytes"), then a line end.
std::string JsonReport(const VerificationResult& result);

}  // namespace vantrel::verify
