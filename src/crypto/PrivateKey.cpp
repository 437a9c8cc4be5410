// SPDX-License-Identifier: MIT
#include "crypto/PrivateKey.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "crypto/CryptoError.h"
#include "crypto/OpensslHandles.h"

namespace vantrel::crypto {

PrivateKey PrivateKey::Generate() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    openssl::Check(key != nullptr, "make an RSA key");
    return PrivateKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free));
}

PrivateKey PrivateKey::FromPem(std::string_view pem, const std::string& source) {
    openssl::Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    ERR_clear_error();
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        BOOST_THROW_EXCEPTION(CryptoError("read " + source, "not an RSA private key"));
    }
    return PrivateKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free));
}

std::string PrivateKey::Pem() const {
    openssl::Bio bio(BIO_new(BIO_s_mem()));
    openssl::Check(PEM_write_bio_PKCS8PrivateKey(bio.get(), _key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
                   "write a private key");
    return openssl::BioText(bio.get());
}

Bytes PrivateKey::PublicKeyDer() const { return openssl::Der(i2d_PublicKey, _key.get(), "encode a public key"); }

Bytes PrivateKey::DecryptOaep(const Bytes& block, const std::string& what) const {
    openssl::KeyContext context(EVP_PKEY_CTX_new(_key.get(), nullptr));
    std::size_t size = 0;
    if (context == nullptr || EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_decrypt(context.get(), nullptr, &size, block.data(), block.size()) != 1) {
        openssl::Fail("decrypt " + what);
    }
    Bytes plain(size);
    if (EVP_PKEY_decrypt(context.get(), plain.data(), &size, block.data(), block.size()) != 1) {
        ERR_clear_error();
        BOOST_THROW_EXCEPTION(CryptoError("decrypt " + what, "it was not encrypted to this private key"));
    }
    plain.resize(size);
    return plain;
}

}  // namespace vantrel::crypto
