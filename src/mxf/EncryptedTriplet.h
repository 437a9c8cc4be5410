#pragma once
// The encrypted triplet that stands for one frame of an encrypted track file (SMPTE 429-6 7): the
// context id, the plaintext offset, the plaintext's key and length, the encrypted source value and
// the integrity pack, each item with a 4-byte BER length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "crypto/EssenceCipher.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// A track file's content key and the key id its header, the playlist and the KDM name it by.
struct TrackEncryption {
    std::vector<std::uint8_t> key;  // 16 bytes
    Uuid keyId{};
};

/// The value of the triplet of a frame of `size` bytes: its size.
std::size_t EncryptedTripletSize(std::size_t size);

/// The triplet's value for one frame (the whole frame encrypted: plaintext offset 0). `sequence`
/// counts the file's frames from 1.
std::vector<std::uint8_t> EncryptedTripletValue(const crypto::EssenceEncryptor& encryptor, const Uuid& contextId,
                                                const Ul& sourceKey, const std::uint8_t* frame, std::size_t size,
                                                std::uint64_t sequence);

/// A triplet's value as read.
struct EncryptedTriplet {
    Uuid contextId{};
    std::uint64_t plaintextOffset = 0;
    Ul sourceKey{};
    std::uint64_t sourceLength = 0;
    std::vector<std::uint8_t> encryptedSource;
    std::vector<std::uint8_t> integrityPack;  // empty when the file has none
};

/// The items of a triplet's value, or nothing when it is not of that form.
std::optional<EncryptedTriplet> ReadEncryptedTriplet(const std::uint8_t* value, std::size_t size);

/// A frame decrypted from its triplet.
struct DecryptedTriplet {
    std::vector<std::uint8_t> frame;
    bool intact = false;  ///< the integrity pack is the one of this frame at its place in its track file
};

/// The frame of a triplet's value when the value reads as a triplet, names the cryptographic context
/// `contextId` and decrypts with `decryptor`'s key; `intact` says whether its integrity pack verifies for
/// frame `sequence` (counted from 1) of the decryptor's track file. Nothing otherwise.
std::optional<DecryptedTriplet> DecryptEncryptedTriplet(const crypto::EssenceDecryptor& decryptor,
                                                        const Uuid& contextId, std::span<const std::uint8_t> value,
                                                        std::uint64_t sequence);

/// The frame of a triplet's value only when DecryptEncryptedTriplet finds it intact: encrypted with
/// this key, for frame `sequence` of this track file, and unchanged since.
std::optional<std::vector<std::uint8_t>> OpenEncryptedTriplet(const crypto::EssenceDecryptor& decryptor,
                                                              const Uuid& contextId,
                                                              std::span<const std::uint8_t> value,
                                                              std::uint64_t sequence);

}  // namespace vantrel::mxf
