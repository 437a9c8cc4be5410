// SPDX-License-Identifier: MIT
#include <cctype>
#include <cstdio>

#include <gtest/gtest.h>

#include "crypto/ContentKey.h"
#include "crypto/CryptoTestSupport.h"
#include "crypto/EssenceCipher.h"

namespace vantrel::crypto::test {
namespace {

std::string Hex(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", data[i]);
        text += pair;
    }
    return text;
}

std::string Hex(const Bytes& bytes) { return Hex(bytes.data(), bytes.size()); }

Bytes Frame(std::size_t size) {
    Bytes frame(size);
    for (std::size_t i = 0; i < size; ++i) {
        frame[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return frame;
}

// openssl decrypts what follows the IV (the plaintext region taken out) on its own: the check value,
// the frame after its plaintext offset, then the padding 0, 1, 2, ...
TEST(EssenceCipherTest, EncryptedSourceValueDecryptsWithOpenssl) {
    const ContentKey key = ContentKey::Generate("MDIK");
    const EssenceEncryptor encryptor(key.key, RandomUuid());
    TempDirectory temp;
    for (const std::size_t offset : {std::size_t{0}, std::size_t{29}}) {
        for (const std::size_t size : {std::size_t{29}, std::size_t{45}, std::size_t{61}, std::size_t{1000}}) {
            const Bytes frame = Frame(size);
            const Bytes value = encryptor.Encrypt(frame.data(), size, offset);
            ASSERT_EQ(value.size(), EncryptedSourceSize(size, offset));
            Bytes cipher(value.begin() + 16, value.begin() + 32);
            cipher.insert(cipher.end(), value.begin() + 32 + static_cast<std::ptrdiff_t>(offset), value.end());
            WriteText(temp / "cipher", std::string(cipher.begin(), cipher.end()));
            const ProcessResult decrypted =
                RunProgram({"openssl", "enc", "-d", "-aes-128-cbc", "-nopad", "-K", Hex(key.key), "-iv",
                            Hex(value.data(), 16), "-in", temp.File("cipher"), "-out", temp.File("plain")});
            ASSERT_EQ(decrypted.status, 0) << decrypted.err;
            const std::string plain = XxdHex(temp / "plain");
            std::string expected = Hex(reinterpret_cast<const std::uint8_t*>("CHUKCHUKCHUKCHUK"), 16) +
                                   Hex(frame.data() + offset, size - offset);
            for (std::size_t i = 0; i < 16 - (size - offset) % 16; ++i) {
                expected += Hex(reinterpret_cast<const std::uint8_t*>(&i), 1);
            }
            EXPECT_EQ(plain, expected) << size << " bytes, offset " << offset;
            EXPECT_EQ(Bytes(value.begin() + 32, value.begin() + 32 + static_cast<std::ptrdiff_t>(offset)),
                      Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(offset)));
        }
    }
}

TEST(EssenceCipherTest, RoundTripsWithTheKeyAndFailsWithAnother) {
    const base::Uuid track = RandomUuid();
    const ContentKey key = ContentKey::Generate("MDAK");
    const EssenceEncryptor encryptor(key.key, track);
    const Bytes frame = Frame(3000);
    const Bytes value = encryptor.Encrypt(frame.data(), frame.size(), 0);
    EXPECT_NE(value, encryptor.Encrypt(frame.data(), frame.size(), 0)) << "the IV must be new for each frame";
    EXPECT_EQ(EssenceDecryptor(key.key, track).Decrypt(value, frame.size(), 0), frame);
    EXPECT_FALSE(EssenceDecryptor(ContentKey::Generate("MDAK").key, track).Decrypt(value, frame.size(), 0));
}

// The HMAC is openssl's over the encrypted value and the pack's first 36 bytes, under the derived key;
// a changed byte of the value, another sequence number or track file fails it.
TEST(EssenceCipherTest, IntegrityPackIsHmacSha1OfValueAndPack) {
    const base::Uuid track = RandomUuid();
    const ContentKey key = ContentKey::Generate("MDIK");
    const EssenceEncryptor encryptor(key.key, track);
    const Bytes frame = Frame(100);
    const Bytes value = encryptor.Encrypt(frame.data(), frame.size(), 0);
    const Bytes pack = encryptor.IntegrityPack(value, 7);
    ASSERT_EQ(pack.size(), kIntegrityPackSize);
    EXPECT_EQ(Hex(pack.data(), 4), "83000010");
    EXPECT_EQ(Bytes(pack.begin() + 4, pack.begin() + 20), Bytes(track.begin(), track.end()));
    EXPECT_EQ(Hex(pack.data() + 20, 12), "830000080000000000000007");

    TempDirectory temp;
    Bytes covered = value;
    covered.insert(covered.end(), pack.begin(), pack.begin() + 36);
    WriteText(temp / "covered", std::string(covered.begin(), covered.end()));
    const ProcessResult mac = RunProgram({"openssl", "mac", "-digest", "SHA1", "-macopt",
                                          "hexkey:" + Hex(IntegrityKey(key.key)), "-in", temp.File("covered"), "HMAC"});
    ASSERT_EQ(mac.status, 0) << mac.err;
    std::string expected = Hex(pack.data() + 36, 20);
    for (char& c : expected) {
        c = static_cast<char>(std::toupper(c));
    }
    EXPECT_EQ(mac.out.substr(0, 40), expected);

    const EssenceDecryptor decryptor(key.key, track);
    EXPECT_TRUE(decryptor.Verifies(value, pack, 7));
    EXPECT_FALSE(decryptor.Verifies(value, pack, 8));
    Bytes changed = value;
    changed[40] ^= 1;
    EXPECT_FALSE(decryptor.Verifies(changed, pack, 7));
    EXPECT_FALSE(EssenceDecryptor(key.key, RandomUuid()).Verifies(value, pack, 7));
}

}  // namespace
}  // namespace vantrel::crypto::test
