// SPDX-License-Identifier: MIT
// Digital cinema certificates (ST 430-2) through OpenSSL's X509.
#include "crypto/Certificate.h"

#include <ctime>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "crypto/CryptoError.h"
#include "crypto/OpensslHandles.h"
#include "crypto/PrivateKey.h"

namespace vantrel::crypto {

namespace {

std::string NameText(const X509_NAME* name) {
    openssl::Bio bio(BIO_new(BIO_s_mem()));
    openssl::Check(X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) >= 0,
                   "print a certificate's name");
    return openssl::BioText(bio.get());
}

std::string Field(const X509_NAME* name, int nid) {
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) {
        return {};
    }
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, value);
    if (size < 0) {
        return {};
    }
    std::string text(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(size));
    OPENSSL_free(utf8);
    return text;
}

Certificate::Time TimeOf(const ASN1_TIME* time) {
    std::tm parts{};
    openssl::Check(ASN1_TIME_to_tm(time, &parts) == 1, "read a certificate's validity");
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

[[noreturn]] void NotACertificate(const std::string& source) {
    ERR_clear_error();
    BOOST_THROW_EXCEPTION(CryptoError("read " + source, "not a certificate"));
}

}  // namespace

Certificate::Certificate(x509_st* certificate) : _certificate(certificate, X509_free) {}

Certificate Certificate::FromPem(std::string_view pem, const std::string& source) {
    return AllFromPem(pem, source).front();
}

std::vector<Certificate> Certificate::AllFromPem(std::string_view pem, const std::string& source) {
    openssl::Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    std::vector<Certificate> certificates;
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        certificates.emplace_back(certificate);
    }
    ERR_clear_error();
    if (certificates.empty()) {
        NotACertificate(source);
    }
    return certificates;
}

Certificate Certificate::FromDer(const Bytes& der, const std::string& source) {
    const unsigned char* next = der.data();
    X509* certificate = d2i_X509(nullptr, &next, static_cast<long>(der.size()));
    if (certificate == nullptr) {
        NotACertificate(source);
    }
    return Certificate(certificate);
}

std::string Certificate::Pem() const {
    openssl::Bio bio(BIO_new(BIO_s_mem()));
    openssl::Check(PEM_write_bio_X509(bio.get(), _certificate.get()) == 1, "write a certificate");
    return openssl::BioText(bio.get());
}

Bytes Certificate::Der() const { return openssl::Der(i2d_X509, _certificate.get(), "encode a certificate"); }

std::string Certificate::SubjectName() const { return NameText(X509_get_subject_name(_certificate.get())); }

std::string Certificate::IssuerName() const { return NameText(X509_get_issuer_name(_certificate.get())); }

std::string Certificate::SerialNumber() const {
    openssl::Number number(ASN1_INTEGER_to_BN(X509_get0_serialNumber(_certificate.get()), nullptr));
    openssl::Check(number != nullptr, "read a certificate's serial number");
    char* decimal = BN_bn2dec(number.get());
    std::string text(decimal);
    OPENSSL_free(decimal);
    return text;
}

std::string Certificate::CommonName() const { return Field(X509_get_subject_name(_certificate.get()), NID_commonName); }

std::string Certificate::Organisation() const {
    return Field(X509_get_subject_name(_certificate.get()), NID_organizationName);
}

std::string Certificate::DnQualifier() const {
    return Field(X509_get_subject_name(_certificate.get()), NID_dnQualifier);
}

std::string Certificate::PublicKeyThumbprint() const {
    // The subject public key's bit string holds the PKCS#1 form.
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(_certificate.get());
    const Bytes der(key->data, key->data + key->length);
    return Base64(Sha1(der));
}

Bytes Certificate::Thumbprint() const {
    return Sha1(openssl::Der(i2d_re_X509_tbs, _certificate.get(), "encode a certificate's signed part"));
}

Certificate::Time Certificate::NotBefore() const { return TimeOf(X509_get0_notBefore(_certificate.get())); }

Certificate::Time Certificate::NotAfter() const { return TimeOf(X509_get0_notAfter(_certificate.get())); }

bool Certificate::IsAuthority() const { return X509_check_ca(_certificate.get()) != 0; }

bool Certificate::IsIssuedBy(const Certificate& issuer) const {
    if (X509_NAME_cmp(X509_get_issuer_name(_certificate.get()), X509_get_subject_name(issuer.Native())) != 0) {
        return false;
    }
    const bool verified = X509_verify(_certificate.get(), X509_get0_pubkey(issuer.Native())) == 1;
    ERR_clear_error();
    return verified;
}

bool Certificate::Holds(const PrivateKey& key) const {
    const bool matches = X509_check_private_key(_certificate.get(), key.Native()) == 1;
    ERR_clear_error();
    return matches;
}

Bytes Certificate::EncryptOaep(const Bytes& block) const {
    openssl::KeyContext context(EVP_PKEY_CTX_new(X509_get0_pubkey(_certificate.get()), nullptr));
    std::size_t size = 0;
    if (context == nullptr || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_encrypt(context.get(), nullptr, &size, block.data(), block.size()) != 1) {
        openssl::Fail("encrypt a key to the certificate " + CommonName());
    }
    Bytes cipher(size);
    openssl::Check(EVP_PKEY_encrypt(context.get(), cipher.data(), &size, block.data(), block.size()) == 1,
                   "encrypt a key to the certificate " + CommonName());
    cipher.resize(size);
    return cipher;
}

}  // namespace vantrel::crypto
