// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/Uuid.h"
#include "crypto/Bytes.h"

// The essence encryption of ST 429-6: each frame's encrypted source value (AES-128-CBC from a random
// IV, a check value first, an optional plaintext region, the last block padded with 0, 1, 2, ...) and
// the integrity pack after it (HMAC-SHA1 under the message integrity key derived from the content key).
namespace vantrel::crypto {

/// The size of an AES block, of the IV and of the check value.
inline constexpr std::size_t kCipherBlock = 16;
/// The integrity pack's size: the track file id, the sequence number and the HMAC, each with a 4-byte BER length.
inline constexpr std::size_t kIntegrityPackSize = 4 + 16 + 4 + 8 + 4 + 20;

/// The encrypted source value's size for a frame of `size` bytes of which the first `plaintextOffset` stay in
/// the clear.
std::size_t EncryptedSourceSize(std::size_t size, std::size_t plaintextOffset);

/// The message integrity key ST 429-6 derives from a content key: the second output of the FIPS 186-2
/// generator seeded with it, truncated to 16 bytes.
Bytes IntegrityKey(const Bytes& contentKey);

/// Encrypts the frames of one track file with its content key.
class EssenceEncryptor {
public:
    /// `contentKey` is 16 bytes; `trackFileId` is the track file's asset id, which the integrity packs name.
    EssenceEncryptor(const Bytes& contentKey, const base::Uuid& trackFileId);

    /// The encrypted source value of one frame, with a new random IV.
    Bytes Encrypt(const std::uint8_t* frame, std::size_t size, std::size_t plaintextOffset) const;
    /// The integrity pack of an encrypted source value; `sequence` counts frames from 1.
    Bytes IntegrityPack(const Bytes& encrypted, std::uint64_t sequence) const;

private:
    Bytes _key;
    Bytes _integrityKey;
    base::Uuid _trackFileId;
};

/// Decrypts the frames of one track file with its content key.
class EssenceDecryptor {
public:
    EssenceDecryptor(const Bytes& contentKey, const base::Uuid& trackFileId);

    /// The frame of an encrypted source value, or nothing when the check value or the padding shows
    /// another key or a damaged value.
    std::optional<Bytes> Decrypt(const Bytes& encrypted, std::size_t sourceLength, std::size_t plaintextOffset) const;
    /// Whether an integrity pack is the one of the encrypted source value at `sequence`.
    bool Verifies(const Bytes& encrypted, const Bytes& integrityPack, std::uint64_t sequence) const;

private:
    EssenceEncryptor _encryptor;
    Bytes _key;
};

}  // namespace vantrel::crypto
