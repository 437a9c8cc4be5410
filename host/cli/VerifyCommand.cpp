// SPDX-License-Identifier: MIT
#include "host/cli/VerifyCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "base/Standard.h"
#include "crypto/Kdm.h"
#include "crypto/PrivateKey.h"
#include "crypto/SecretFile.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportCommand.h"
#include "verify/HtmlReport.h"
#include "verify/JsonReport.h"
#include "verify/PackageVerifier.h"

namespace vantrel::hosting::cli {
namespace {

void WriteReport(const std::filesystem::path& path, const std::string& page) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << page;
    file.close();
    if (!file) {
        throw CliError("cannot write the report " + path.string() + ": " + std::strerror(errno));
    }
}

// The content keys of the KDM, opened with the recipient's private key.
verify::ContentKeys KeysOf(const VerifyRequest& request) {
    if (!request.kdm) {
        return {};
    }
    if (!request.key) {
        throw CliError("--kdm needs --key, the private key of the KDM's recipient");
    }
    try {
        const crypto::PrivateKey key =
            crypto::PrivateKey::FromPem(crypto::ReadWholeFile(*request.key), request.key->string());
        const crypto::OpenedKdm kdm =
            crypto::OpenKdm(crypto::ReadWholeFile(*request.kdm), key, std::chrono::system_clock::now());
        if (!kdm.signature.problems.empty()) {
            throw CliError("the KDM " + request.kdm->string() + " does not verify: " + kdm.signature.problems.front());
        }
        verify::ContentKeys keys;
        for (const crypto::ContentKey& contentKey : kdm.content.keys) {
            keys.emplace(contentKey.id, contentKey.key);
        }
        return keys;
    } catch (const base::Exception& error) {
        if (dynamic_cast<const CliError*>(&error) != nullptr) {
            throw;
        }
        throw CliError("cannot open the KDM " + request.kdm->string() + ": " + error.what());
    }
}

}  // namespace

int RunVerify(const VerifyRequest& request, std::FILE* out) {
    const verify::VerificationResult result = verify::PackageVerifier(request.directory, 0, KeysOf(request)).Verify();
    if (request.report) {
        WriteReport(*request.report, verify::HtmlReport(result));
    }
    if (request.json) {
        std::fputs(verify::JsonReport(result).c_str(), out);
    } else {
        const std::string directory = request.directory.string();
        if (result.standard) {
            std::fprintf(out, "%s: a%s %s package\n", directory.c_str(),
                         *result.standard == base::Standard::Interop ? "n" : "",
                         base::StandardName(*result.standard).data());
        }
        for (const verify::VerificationNote& note : result.notes) {
            std::fprintf(out, "%s: %s: %s: %s\n", verify::SeverityName(note.severity).data(),
                         verify::CodeName(note.code).data(), note.file.c_str(), note.message.c_str());
        }
        const std::size_t errors = result.Count(verify::Severity::Error);
        const std::size_t warnings = result.Count(verify::Severity::Warning);
        const std::size_t profile = result.Count(verify::Severity::Profile);
        std::fprintf(out, "%s: %zu %s, %zu %s", directory.c_str(), errors, errors == 1 ? "error" : "errors", warnings,
                     warnings == 1 ? "warning" : "warnings");
        if (profile > 0) {
            std::fprintf(out, ", %zu %s of the Bv2.1 profile", profile, profile == 1 ? "finding" : "findings");
        }
        std::fputc('\n', out);
    }
    std::fflush(out);
    return result.HasErrors() ? kExitFailed : kExitOk;
}

}  // namespace vantrel::hosting::cli
