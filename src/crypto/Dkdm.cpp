// SPDX-License-Identifier: MIT
#include "crypto/Dkdm.h"

#include "crypto/Kdm.h"
#include "crypto/SecretFile.h"

namespace vantrel::crypto {

std::filesystem::path DkdmPathFor(const std::filesystem::path& packageDirectory) {
    const std::filesystem::path directory =
        packageDirectory.has_filename() ? packageDirectory : packageDirectory.parent_path();
    return directory.parent_path() / ("DKDM_" + directory.filename().string() + ".xml");
}

void WriteDkdm(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path) {
    KdmRequest request{content, signer.Leaf()};
    request.content.notValidBefore = signer.Leaf().NotBefore();
    request.content.notValidAfter = signer.Leaf().NotAfter();
    request.annotation = "DKDM of " + content.contentTitle;
    WriteSecretFile(path, IssueKdm(request, signer));
}

}  // namespace vantrel::crypto
