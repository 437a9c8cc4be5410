// SPDX-License-Identifier: MIT
#pragma once
// Owning handles for the OpenSSL objects the crypto folder uses, and the error a failed call raises.
// Only the crypto folder's sources include this header.
#include <memory>
#include <string>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "crypto/Bytes.h"

namespace vantrel::crypto::openssl {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* object) const { Free(object); }
};

using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Name = std::unique_ptr<X509_NAME, Deleter<X509_NAME, X509_NAME_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using MacContext = std::unique_ptr<EVP_MAC_CTX, Deleter<EVP_MAC_CTX, EVP_MAC_CTX_free>>;
using Mac = std::unique_ptr<EVP_MAC, Deleter<EVP_MAC, EVP_MAC_free>>;
using Number = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

inline void FreeBio(BIO* bio) { BIO_free_all(bio); }
using Bio = std::unique_ptr<BIO, Deleter<BIO, FreeBio>>;

/// Raises CryptoError "<whatFailed>: <OpenSSL's reason>", emptying OpenSSL's error queue.
[[noreturn]] void Fail(const std::string& whatFailed);

/// Raises as Fail does when ok is false.
inline void Check(bool ok, const std::string& whatFailed) {
    if (!ok) {
        Fail(whatFailed);
    }
}

/// A memory BIO's contents.
std::string BioText(BIO* bio);

/// The DER bytes `encode` (an i2d_* function) gives of `object`; raises CryptoError naming `what`.
template <class Object, class Encode>
Bytes Der(Encode encode, Object* object, const char* what) {
    unsigned char* der = nullptr;
    const int size = encode(object, &der);
    Check(size > 0, what);
    Bytes bytes(der, der + size);
    OPENSSL_free(der);
    return bytes;
}

}  // namespace vantrel::crypto::openssl
