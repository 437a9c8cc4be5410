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

/// As WriteDkdm, replacing a DKDM at `path`: written aside and moved in, so that the one there before
/// is replaced whole or not at all.
void ReplaceDkdm(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path);

/// As WriteDkdm unless a DKDM is at `path` already: written aside and linked into place, so that of
/// several exports starting at once exactly one puts its keys there, whole, and the others find
/// them. Returns whether this one did.
bool WriteDkdmOnce(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path);

/// The content of the DKDM at `path`, which `signer` issued to itself: opened with its leaf's key,
/// its signature sound. Raises CryptoError naming the file when it cannot be read or opened with
/// that key, or when its signature does not verify.
KdmContent ReadDkdm(const std::filesystem::path& path, const SignerChain& signer);

}  // namespace vantrel::crypto
