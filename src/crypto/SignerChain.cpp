// SPDX-License-Identifier: MIT
// The signer's certificate chain, after ST 430-2 (Digital Certificate).
#include "crypto/SignerChain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

#include <openssl/x509v3.h>

#include "crypto/CryptoError.h"
#include "crypto/OpensslHandles.h"
#include "crypto/SecretFile.h"

namespace vantrel::crypto {

namespace {

constexpr std::array<const char*, 3> kNames = {"root", "intermediate", "leaf"};

struct Role {
    std::string commonName;
    std::string basicConstraints;
    std::string keyUsage;
    std::chrono::hours shortening;
};

// The common names: the roles (none for an authority, CS for the leaf), ".", the entity's name.
std::array<Role, 3> Roles(const std::string& organisation) {
    using std::chrono::hours;
    return {Role{"." + organisation + " root", "critical,CA:TRUE,pathlen:3", "critical,keyCertSign,cRLSign", hours(0)},
            Role{"." + organisation + " intermediate", "critical,CA:TRUE,pathlen:2", "critical,keyCertSign,cRLSign",
                 hours(24)},
            Role{"CS." + organisation + " signer", "critical,CA:FALSE", "critical,digitalSignature,keyEncipherment",
                 hours(48)}};
}

void AddExtension(X509* certificate, X509V3_CTX& context, int nid, const std::string& value) {
    openssl::Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    openssl::Check(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1,
                   "add a certificate extension");
}

void SetTime(ASN1_TIME* field, Certificate::Time time) {
    openssl::Check(ASN1_TIME_set(field, std::chrono::system_clock::to_time_t(time)) != nullptr,
                   "set a certificate's validity");
}

// Serial numbers below 2^31: some servers take no more than 32 bits.
std::uint64_t NewSerial() {
    const Bytes random = RandomBytes(4);
    const std::uint64_t value =
        (std::uint64_t{random[0]} << 24 | std::uint64_t{random[1]} << 16 | std::uint64_t{random[2]} << 8 | random[3]) &
        0x7fffffff;
    return value == 0 ? 1 : value;
}

Certificate MakeCertificate(const std::string& organisation, const Role& role, const PrivateKey& key,
                            const Certificate* issuer, const PrivateKey& issuerKey, Certificate::Time from,
                            Certificate::Time until) {
    X509* raw = X509_new();
    openssl::Check(raw != nullptr, "make a certificate");
    Certificate certificate(raw);
    openssl::Check(
        X509_set_version(raw, 2) == 1 && ASN1_INTEGER_set_uint64(X509_get_serialNumber(raw), NewSerial()) == 1,
        "make a certificate");
    SetTime(X509_getm_notBefore(raw), from);
    SetTime(X509_getm_notAfter(raw), until);

    const std::string qualifier = Base64(Sha1(key.PublicKeyDer()));
    openssl::Name name(X509_NAME_new());
    // PrintableString where the text allows it, as checkers expect of digital cinema certificates.
    const auto add = [&](int nid, const std::string& value) {
        const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   std::string_view(" '()+,-./:=?").find(c) != std::string_view::npos;
        });
        openssl::Check(
            X509_NAME_add_entry_by_NID(name.get(), nid, printable ? V_ASN1_PRINTABLESTRING : MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0) == 1,
            "name a certificate");
    };
    add(NID_organizationName, organisation);
    add(NID_organizationalUnitName, "Vantrel DCP");
    add(NID_commonName, role.commonName);
    openssl::Check(
        X509_NAME_add_entry_by_NID(name.get(), NID_dnQualifier, V_ASN1_PRINTABLESTRING,
                                   reinterpret_cast<const unsigned char*>(qualifier.c_str()), -1, -1, 0) == 1,
        "name a certificate");
    openssl::Check(X509_set_subject_name(raw, name.get()) == 1 &&
                       X509_set_issuer_name(raw, issuer ? X509_get_subject_name(issuer->Native()) : name.get()) == 1 &&
                       X509_set_pubkey(raw, key.Native()) == 1,
                   "make a certificate");

    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer ? issuer->Native() : raw, raw, nullptr, nullptr, 0);
    AddExtension(raw, context, NID_basic_constraints, role.basicConstraints);
    AddExtension(raw, context, NID_key_usage, role.keyUsage);
    AddExtension(raw, context, NID_subject_key_identifier, "hash");
    AddExtension(raw, context, NID_authority_key_identifier, "keyid:always");
    openssl::Check(X509_sign(raw, issuerKey.Native(), EVP_sha256()) > 0, "sign a certificate");
    return certificate;
}

std::filesystem::path CertificatePath(const std::filesystem::path& directory, std::size_t index) {
    return directory / (std::string(kNames[index]) + ".pem");
}

std::filesystem::path KeyPath(const std::filesystem::path& directory, std::size_t index) {
    return directory / (std::string(kNames[index]) + ".key");
}

}  // namespace

SignerChain::SignerChain(std::vector<Certificate> certificates, std::vector<PrivateKey> keys)
    : _certificates(std::move(certificates)), _keys(std::move(keys)) {}

SignerChain SignerChain::Create(const std::string& organisation, Certificate::Time now) {
    // Checkers refuse validities of ten years or more, and past 2038-01-19, which 32-bit servers cannot count.
    const Certificate::Time from = now - std::chrono::hours(1);
    const Certificate::Time until =
        std::min(now + std::chrono::hours(24 * 3649), Certificate::Time(std::chrono::seconds(2147385600)));
    std::vector<Certificate> certificates;
    std::vector<PrivateKey> keys;
    const std::array<Role, 3> roles = Roles(organisation);
    for (std::size_t i = 0; i < roles.size(); ++i) {
        keys.push_back(PrivateKey::Generate());
        const bool root = i == 0;
        certificates.push_back(MakeCertificate(organisation, roles[i], keys.back(),
                                               root ? nullptr : &certificates.back(), root ? keys.back() : keys[i - 1],
                                               from, until - roles[i].shortening));
    }
    return SignerChain(std::move(certificates), std::move(keys));
}

SignerChain SignerChain::Load(const std::filesystem::path& directory) {
    std::vector<Certificate> certificates;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::filesystem::path path = CertificatePath(directory, i);
        certificates.push_back(Certificate::FromPem(ReadWholeFile(path), path.string()));
        if (i > 0 && !certificates[i].IsIssuedBy(certificates[i - 1])) {
            BOOST_THROW_EXCEPTION(CryptoError("load the signer " + directory.string(),
                                              path.filename().string() + " is not issued by " +
                                                  CertificatePath(directory, i - 1).filename().string()));
        }
    }
    const std::filesystem::path keyPath = KeyPath(directory, kNames.size() - 1);
    PrivateKey key = PrivateKey::FromPem(ReadWholeFile(keyPath), keyPath.string());
    if (!certificates.back().Holds(key)) {
        BOOST_THROW_EXCEPTION(
            CryptoError("load the signer " + directory.string(), "leaf.key is not the key of leaf.pem"));
    }
    return SignerChain(std::move(certificates), {std::move(key)});
}

void SignerChain::Save(const std::filesystem::path& directory) const {
    if (HoldsSignerChain(directory)) {
        BOOST_THROW_EXCEPTION(CryptoError("create a signer in " + directory.string(), "it already holds one"));
    }
    std::filesystem::create_directories(directory);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
    // The keys first, the leaf certificate last: a directory with leaf.pem is a whole chain.
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        WriteSecretFile(KeyPath(directory, i + _certificates.size() - _keys.size()), _keys[i].Pem());
    }
    for (std::size_t i = 0; i < _certificates.size(); ++i) {
        WritePublicFile(CertificatePath(directory, i), _certificates[i].Pem());
    }
}

bool HoldsSignerChain(const std::filesystem::path& directory) {
    return std::filesystem::exists(CertificatePath(directory, kNames.size() - 1));
}

}  // namespace vantrel::crypto
