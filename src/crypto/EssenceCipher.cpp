// SPDX-License-Identifier: MIT
// Essence encryption for D-Cinema track files, SMPTE ST 429-6 (MXF Track File Essence Encryption).
#include "crypto/EssenceCipher.h"

#include <algorithm>
#include <array>

// The FIPS 186-2 generator needs SHA-1's compression function on its own, which EVP does not offer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "crypto/CryptoError.h"
#include "crypto/OpensslHandles.h"

namespace vantrel::crypto {

namespace {

// "CHUKCHUKCHUKCHUK"
constexpr std::array<std::uint8_t, kCipherBlock> kCheckValue = {'C', 'H', 'U', 'K', 'C', 'H', 'U', 'K',
                                                                'C', 'H', 'U', 'K', 'C', 'H', 'U', 'K'};

void CheckKey(const Bytes& key) {
    if (key.size() != kCipherBlock) {
        BOOST_THROW_EXCEPTION(CryptoError("use a content key", "it is not 16 bytes"));
    }
}

// AES-128-CBC over whole blocks, no padding of OpenSSL's.
Bytes Cbc(bool encrypt, const Bytes& key, const std::uint8_t* iv, const Bytes& input) {
    openssl::CipherContext context(EVP_CIPHER_CTX_new());
    Bytes output(input.size() + kCipherBlock);
    int written = 0;
    int last = 0;
    openssl::Check(
        context && EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
            EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) ==
                1 &&
            EVP_CipherFinal_ex(context.get(), output.data() + written, &last) == 1,
        encrypt ? "encrypt a frame" : "decrypt a frame");
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

Bytes Hmac(const Bytes& key, const Bytes& a, const std::uint8_t* b, std::size_t bSize) {
    openssl::Mac mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    openssl::MacContext context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    Bytes value(20);
    std::size_t size = 0;
    openssl::Check(context && EVP_MAC_init(context.get(), key.data(), key.size(), parameters) == 1 &&
                       EVP_MAC_update(context.get(), a.data(), a.size()) == 1 &&
                       EVP_MAC_update(context.get(), b, bSize) == 1 &&
                       EVP_MAC_final(context.get(), value.data(), &size, value.size()) == 1,
                   "compute a frame's integrity pack");
    return value;
}

void AppendBer4(Bytes& out, std::uint8_t length) { out.insert(out.end(), {0x83, 0, 0, length}); }

}  // namespace

std::size_t EncryptedSourceSize(std::size_t size, std::size_t plaintextOffset) {
    const std::size_t cipherSize = size - plaintextOffset;
    return plaintextOffset + cipherSize - cipherSize % kCipherBlock + 3 * kCipherBlock;
}

Bytes IntegrityKey(const Bytes& contentKey) {
    CheckKey(contentKey);
    // XKEY is the key as a 160-bit number (b = 160, the key padded with zeros); each round takes
    // G(XKEY), SHA-1's compression of XKEY's 512-bit block, then sets XKEY = (1 + XKEY + x) mod 2^160.
    std::array<std::uint8_t, 64> xkey{};
    std::copy(contentKey.begin(), contentKey.end(), xkey.begin());
    std::array<std::uint8_t, 20> x{};
    for (int round = 0; round < 2; ++round) {
        SHA_CTX sha;
        SHA1_Init(&sha);
        SHA1_Update(&sha, xkey.data(), xkey.size());
        for (std::size_t word = 0; word < 5; ++word) {
            const std::uint32_t h = (&sha.h0)[word];
            for (std::size_t byte = 0; byte < 4; ++byte) {
                x[4 * word + byte] = static_cast<std::uint8_t>(h >> (24 - 8 * byte));
            }
        }
        OPENSSL_cleanse(&sha, sizeof sha);
        unsigned carry = 1;
        for (std::size_t i = x.size(); i-- > 0;) {
            const unsigned sum = unsigned{xkey[i]} + x[i] + carry;
            xkey[i] = static_cast<std::uint8_t>(sum);
            carry = sum >> 8;
        }
    }
    OPENSSL_cleanse(xkey.data(), xkey.size());
    return Bytes(x.begin(), x.begin() + 16);
}

EssenceEncryptor::EssenceEncryptor(const Bytes& contentKey, const base::Uuid& trackFileId)
    : _key(contentKey), _integrityKey(IntegrityKey(contentKey)), _trackFileId(trackFileId) {}

Bytes EssenceEncryptor::Encrypt(const std::uint8_t* frame, std::size_t size, std::size_t plaintextOffset) const {
    if (plaintextOffset > size) {
        BOOST_THROW_EXCEPTION(CryptoError("encrypt a frame", "its plaintext offset lies beyond its end"));
    }
    // The check value, the encrypted region and its padded last block form one CBC chain.
    const std::size_t cipherSize = size - plaintextOffset;
    const std::size_t tail = cipherSize % kCipherBlock;
    Bytes plain(kCheckValue.begin(), kCheckValue.end());
    plain.insert(plain.end(), frame + plaintextOffset, frame + size);
    for (std::size_t i = 0; i < kCipherBlock - tail; ++i) {
        plain.push_back(static_cast<std::uint8_t>(i));
    }
    const Bytes iv = RandomBytes(kCipherBlock);
    const Bytes cipher = Cbc(true, _key, iv.data(), plain);
    OPENSSL_cleanse(plain.data(), plain.size());

    Bytes value(iv);
    value.insert(value.end(), cipher.begin(), cipher.begin() + kCipherBlock);
    value.insert(value.end(), frame, frame + plaintextOffset);
    value.insert(value.end(), cipher.begin() + kCipherBlock, cipher.end());
    return value;
}

Bytes EssenceEncryptor::IntegrityPack(const Bytes& encrypted, std::uint64_t sequence) const {
    Bytes pack;
    AppendBer4(pack, 16);
    pack.insert(pack.end(), _trackFileId.begin(), _trackFileId.end());
    AppendBer4(pack, 8);
    for (int shift = 56; shift >= 0; shift -= 8) {
        pack.push_back(static_cast<std::uint8_t>(sequence >> shift));
    }
    AppendBer4(pack, 20);
    const Bytes mac = Hmac(_integrityKey, encrypted, pack.data(), pack.size());
    pack.insert(pack.end(), mac.begin(), mac.end());
    return pack;
}

EssenceDecryptor::EssenceDecryptor(const Bytes& contentKey, const base::Uuid& trackFileId)
    : _encryptor(contentKey, trackFileId), _key(contentKey) {}

std::optional<Bytes> EssenceDecryptor::Decrypt(const Bytes& encrypted, std::size_t sourceLength,
                                               std::size_t plaintextOffset) const {
    if (plaintextOffset > sourceLength || encrypted.size() != EncryptedSourceSize(sourceLength, plaintextOffset)) {
        return std::nullopt;
    }
    Bytes cipher(encrypted.begin() + kCipherBlock, encrypted.begin() + 2 * kCipherBlock);
    cipher.insert(cipher.end(), encrypted.begin() + static_cast<std::ptrdiff_t>(2 * kCipherBlock + plaintextOffset),
                  encrypted.end());
    Bytes plain = Cbc(false, _key, encrypted.data(), cipher);
    const std::size_t tail = (sourceLength - plaintextOffset) % kCipherBlock;
    if (!std::equal(kCheckValue.begin(), kCheckValue.end(), plain.begin()) ||
        plain[plain.size() - kCipherBlock + tail] != 0) {
        return std::nullopt;
    }
    Bytes frame(encrypted.begin() + 2 * kCipherBlock,
                encrypted.begin() + static_cast<std::ptrdiff_t>(2 * kCipherBlock + plaintextOffset));
    frame.insert(frame.end(), plain.begin() + kCipherBlock,
                 plain.begin() + static_cast<std::ptrdiff_t>(kCipherBlock + sourceLength - plaintextOffset));
    OPENSSL_cleanse(plain.data(), plain.size());
    return frame;
}

bool EssenceDecryptor::Verifies(const Bytes& encrypted, const Bytes& integrityPack, std::uint64_t sequence) const {
    return integrityPack.size() == kIntegrityPackSize &&
           CRYPTO_memcmp(_encryptor.IntegrityPack(encrypted, sequence).data(), integrityPack.data(),
                         kIntegrityPackSize) == 0;
}

}  // namespace vantrel::crypto
