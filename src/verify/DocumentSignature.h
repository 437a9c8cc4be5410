#pragma once
// The XML Signature of a signed packaging document (ST 429-7, 429-8), checked as a player does.
#include <chrono>
#include <filesystem>
#include <string>

#include "verify/Findings.h"

namespace vantrel::verify {

/// When the document `name` at `path` is signed: an InvalidSignature error for each fault of its
/// signature (the certificate chain, the Signer, a digest, the signature value), and an
/// ExpiredCertificate warning when a certificate of the chain is not valid at `now`. Nothing for an
/// unsigned or unreadable document: other checks report those.
void CheckDocumentSignature(const std::filesystem::path& path, const std::string& name,
                            std::chrono::system_clock::time_point now, Findings& findings);

}  // namespace vantrel::verify
