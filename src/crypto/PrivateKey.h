// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "crypto/Bytes.h"

struct evp_pkey_st;

namespace vantrel::crypto {

/// An RSA private key. Its text form is for the key file alone: nothing prints it.
class PrivateKey {
public:
    /// A new 2048-bit key with the public exponent 65537, from the system's random source.
    static PrivateKey Generate();
    /// The key of a PEM file's text (PKCS#8 or PKCS#1); raises CryptoError "read <source>: not an
    /// RSA private key" otherwise.
    static PrivateKey FromPem(std::string_view pem, const std::string& source);

    /// The unencrypted PKCS#8 PEM form, for a file of mode 0600.
    std::string Pem() const;
    /// The DER form of the public key as PKCS#1 RSAPublicKey.
    Bytes PublicKeyDer() const;
    /// The plaintext of an RSA-OAEP (MGF1, SHA-1) block encrypted to this key's public key; raises
    /// CryptoError naming `what` when the block was not encrypted to it.
    Bytes DecryptOaep(const Bytes& block, const std::string& what) const;

    /// The OpenSSL key, for the crypto folder's sources.
    evp_pkey_st* Native() const { return _key.get(); }

private:
    explicit PrivateKey(std::shared_ptr<evp_pkey_st> key) : _key(std::move(key)) {}

    std::shared_ptr<evp_pkey_st> _key;
};

}  // namespace vantrel::crypto
