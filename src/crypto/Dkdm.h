// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

#include "crypto/KdmContent.h"
#include "crypto/SignerChain.h"

// The distribution KDM: the one place an encrypted package's content keys are kept, issued to our
// own signer and written beside the package (never inside it, so that it is never delivered).
namespace vantrel::crypto {

/// "<parent>/DKDM_<directory name>.xml" for the package directory "<parent>/<directory name>".
std::filesystem::path DkdmPathFor(const std::filesystem::path& packageDirectory);

/// Issues the DKDM of `content` to `signer`'s own leaf (modified-transitional-1), valid as long as
/// the leaf is, and writes it to `path` (mode 0600, which must not exist). Raises CryptoError or
/// base::IOException naming the file.
void WriteDkdm(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path);

}  // namespace vantrel::crypto
