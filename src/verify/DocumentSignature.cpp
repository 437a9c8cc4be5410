#include "verify/DocumentSignature.h"

#include <fstream>
#include <sstream>

#include "crypto/CryptoError.h"
#include "crypto/XmlSignature.h"

namespace vantrel::verify {

namespace {

// Packaging documents are small; a larger file is no document of ours to check.
constexpr std::uintmax_t kLargestDocument = 16 * 1024 * 1024;

}  // namespace

void CheckDocumentSignature(const std::filesystem::path& path, const std::string& name,
                            std::chrono::system_clock::time_point now, Findings& findings) {
    std::error_code error;
    if (path.extension() != ".xml" || std::filesystem::file_size(path, error) > kLargestDocument || error) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    try {
        const crypto::SignatureCheck check = crypto::CheckSignature(text.str(), now);
        for (const std::string& problem : check.problems) {
            findings.Error(NoteCode::InvalidSignature, name, "the signature does not verify: " + problem);
        }
        if (!check.expired.empty()) {
            std::string certificates;
            for (const std::string& expired : check.expired) {
                certificates += (certificates.empty() ? "" : "; ") + expired;
            }
            findings.Warning(NoteCode::ExpiredCertificate, name,
                             "the signer's chain is out of its validity: " + certificates +
                                 (check.problems.empty() ? " (the signature itself verifies)" : ""));
        }
    } catch (const crypto::CryptoError&) {
        // Not well-formed: the document's own check says so.
    }
}

}  // namespace vantrel::verify
