// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/Bytes.h"

struct x509_st;

namespace vantrel::crypto {

class PrivateKey;

/// An X.509 certificate as ST 430-2 describes those of digital cinema: RSA keys, a subject of
/// organisation, unit, common name (roles, then ".", then the entity's name) and the dnQualifier
/// that is the thumbprint of its public key.
class Certificate {
public:
    using Time = std::chrono::system_clock::time_point;

    /// The first certificate of PEM text; raises CryptoError "read <source>: not a certificate"
    /// when it holds none.
    static Certificate FromPem(std::string_view pem, const std::string& source);
    /// Every certificate of PEM text, in order; raises as FromPem when there is none.
    static std::vector<Certificate> AllFromPem(std::string_view pem, const std::string& source);
    /// A certificate of its DER bytes; raises as FromPem.
    static Certificate FromDer(const Bytes& der, const std::string& source);

    /// Takes ownership of an OpenSSL certificate (the crypto folder's sources make them).
    explicit Certificate(x509_st* certificate);

    std::string Pem() const;
    Bytes Der() const;

    /// The subject's and issuer's names as XML Signature writes them (RFC 2253: the last component
    /// first, "dnQualifier=...,CN=...,OU=...,O=...", special characters escaped).
    std::string SubjectName() const;
    std::string IssuerName() const;
    /// The serial number in decimal.
    std::string SerialNumber() const;
    std::string CommonName() const;
    std::string Organisation() const;
    /// The subject's dnQualifier field as written (empty when absent).
    std::string DnQualifier() const;
    /// Base64 of the SHA-1 of the public key's DER form (PKCS#1): what the dnQualifier must be.
    std::string PublicKeyThumbprint() const;
    /// The certificate's thumbprint (ST 430-2): the SHA-1 of its signed part (TBSCertificate).
    Bytes Thumbprint() const;

    Time NotBefore() const;
    Time NotAfter() const;
    bool IsAuthority() const;
    /// True when `issuer`'s subject is this certificate's issuer and its key verifies this one's signature.
    bool IsIssuedBy(const Certificate& issuer) const;
    /// True when the key is the private half of this certificate's public key.
    bool Holds(const PrivateKey& key) const;

    /// RSA-OAEP (MGF1, SHA-1) encryption of a short block to the certificate's public key.
    Bytes EncryptOaep(const Bytes& block) const;

    x509_st* Native() const { return _certificate.get(); }

private:
    std::shared_ptr<x509_st> _certificate;
};

}  // namespace vantrel::crypto
