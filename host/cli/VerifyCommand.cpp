// SPDX-License-Identifier: MIT
#include "host/cli/VerifyCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "base/Standard.h"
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

}  // namespace

int RunVerify(const VerifyRequest& request, std::FILE* out) {
    const verify::VerificationResult result = verify::PackageVerifier(request.directory).Verify();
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
