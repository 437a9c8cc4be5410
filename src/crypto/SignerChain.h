// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crypto/Certificate.h"
#include "crypto/PrivateKey.h"

namespace vantrel::crypto {

/// The certificate chain that signs our documents and key delivery messages, as ST 430-2 describes
/// it: a self-signed root, an intermediate and a leaf with the CS role, each an RSA 2048 key signed
/// with SHA-256, its subject's dnQualifier the thumbprint of its public key; each certificate's
/// validity lies within its issuer's.
///
/// On disk (Save, Load) a chain is a directory, mode 0700, of root.pem, intermediate.pem and
/// leaf.pem, with the private keys root.key, intermediate.key and leaf.key (mode 0600).
class SignerChain {
public:
    /// A new chain for `organisation` (the O of every subject, and the entity named in each common
    /// name: ".<organisation> root", ".<organisation> intermediate", "CS.<organisation> signer"), valid from an hour
    /// before `now` (for clocks slightly behind) until a day short of ten years after it, or 2038-01-18 when that is
    /// sooner: the root, then the intermediate a day shorter, then the leaf two days shorter.
    static SignerChain Create(const std::string& organisation, Certificate::Time now);
    /// The chain of a directory Save wrote; raises CryptoError or base::IOException naming the file
    /// when one is missing, unreadable or does not follow from the one before it.
    static SignerChain Load(const std::filesystem::path& directory);

    /// Writes the chain into `directory`, which is made with mode 0700 and must not hold a chain yet.
    void Save(const std::filesystem::path& directory) const;

    /// Root first, leaf last.
    const std::vector<Certificate>& Certificates() const { return _certificates; }
    const Certificate& Leaf() const { return _certificates.back(); }
    const PrivateKey& LeafKey() const { return _keys.back(); }

private:
    SignerChain(std::vector<Certificate> certificates, std::vector<PrivateKey> keys);

    std::vector<Certificate> _certificates;
    std::vector<PrivateKey> _keys;  // in the order of the certificates; the leaf's alone when loaded
};

/// Whether a chain lies in `directory` (its leaf certificate is there).
bool HoldsSignerChain(const std::filesystem::path& directory);

}  // namespace vantrel::crypto
