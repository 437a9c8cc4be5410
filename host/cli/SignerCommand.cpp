// SPDX-License-Identifier: MIT
#include "host/cli/SignerCommand.h"

#include <cstdlib>

#include "crypto/KdmContent.h"
#include "crypto/SignerChain.h"
#include "crypto/SignerStore.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportCommand.h"

namespace vantrel::hosting::cli {

std::filesystem::path SignerDirectory(const std::optional<std::filesystem::path>& given) {
    return given ? *given : crypto::DefaultSignerDirectory([](const char* name) { return std::getenv(name); });
}

int CreateSigner(const std::filesystem::path& directory, const std::string& organisation, std::FILE* out) {
    if (crypto::HoldsSignerChain(directory)) {
        throw CliError("a signer already exists in " + directory.string() +
                       "; a new one could not open the DKDMs made with it, so remove it yourself first");
    }
    crypto::SignerChain::Create(organisation, std::chrono::system_clock::now()).Save(directory);
    std::fprintf(out, "Made a signer in %s.\n", directory.string().c_str());
    return ShowSigner(directory, out);
}

int ShowSigner(const std::filesystem::path& directory, std::FILE* out) {
    if (!crypto::HoldsSignerChain(directory)) {
        throw CliError("there is no signer in " + directory.string() + "; make one with \"vantrel-dcp signer create\"");
    }
    const crypto::SignerChain signer = crypto::SignerChain::Load(directory);
    const char* roles[] = {"root", "intermediate", "leaf"};
    for (std::size_t i = 0; i < signer.Certificates().size(); ++i) {
        const crypto::Certificate& certificate = signer.Certificates()[i];
        std::fprintf(out, "%-12s %s\n", roles[i], certificate.SubjectName().c_str());
        std::fprintf(out, "%-12s thumbprint %s, serial %s, valid %s to %s\n", "",
                     crypto::Base64(certificate.Thumbprint()).c_str(), certificate.SerialNumber().c_str(),
                     crypto::KdmTime(certificate.NotBefore()).c_str(), crypto::KdmTime(certificate.NotAfter()).c_str());
    }
    std::fprintf(out, "The leaf certificate, for those who send us DKDMs: %s\n",
                 (directory / "leaf.pem").string().c_str());
    return kExitOk;
}

}  // namespace vantrel::hosting::cli
