// SPDX-License-Identifier: MIT
#include "crypto/Bytes.h"

#include <algorithm>

#include <openssl/rand.h>

#include "crypto/CryptoError.h"
#include "crypto/OpensslHandles.h"

namespace vantrel::crypto {

Bytes RandomBytes(std::size_t n) {
    Bytes bytes(n);
    openssl::Check(RAND_priv_bytes(bytes.data(), static_cast<int>(n)) == 1, "take random bytes");
    return bytes;
}

std::string Base64(const Bytes& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Bytes FromBase64(std::string_view text, const std::string& what) {
    std::string compact;
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; });
    if (compact.size() % 4 != 0) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "not Base64"));
    }
    Bytes bytes(compact.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                       static_cast<int>(compact.size()));
    if (length < 0) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "not Base64"));
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    const std::size_t padding = static_cast<std::size_t>(
        std::count(compact.end() - std::min<std::size_t>(2, compact.size()), compact.end(), '='));
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

namespace {

Bytes Digest(const EVP_MD* type, const Bytes& bytes) {
    Bytes digest(static_cast<std::size_t>(EVP_MD_get_size(type)));
    unsigned int size = 0;
    openssl::Check(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, type, nullptr) == 1, "digest");
    return digest;
}

}  // namespace

Bytes Sha1(const Bytes& bytes) { return Digest(EVP_sha1(), bytes); }

Bytes Sha256(const Bytes& bytes) { return Digest(EVP_sha256(), bytes); }

}  // namespace vantrel::crypto
