// Encrypted triplets, SMPTE 429-6 7.
#include "mxf/EncryptedTriplet.h"

#include <algorithm>

#include "mxf/Klv.h"

namespace vantrel::mxf {

namespace {

// Every item's length is a 4-byte BER length, as asdcplib writes them.
constexpr std::size_t kItemLength = 4;
// The sum is 68 bytes: 20 for the context id, 12 for the offset, 20 for the source key, 12 for the
// source length, and a last 4 for the length prefix of the encrypted source, whose bytes are
// counted separately.
constexpr std::size_t kFixedItems =
    kItemLength + 16 + kItemLength + 8 + kItemLength + 16 + kItemLength + 8 + kItemLength;

// 0x83 announces three length bytes, written high byte first, so 16 becomes 83 00 00 10. The
// length has to fit in 24 bits, as higher bits are not written.
void Ber4(ByteWriter& out, std::uint64_t length) {
    out.U8(0x83);
    out.U8(static_cast<std::uint8_t>(length >> 16));
    out.U8(static_cast<std::uint8_t>(length >> 8));
    out.U8(static_cast<std::uint8_t>(length));
}

}  // namespace

// Has to agree with what EncryptedTripletValue writes, so a change to the items there needs the
// same change here and in kFixedItems.
std::size_t EncryptedTripletSize(std::size_t size) {
    return kFixedItems + crypto::EncryptedSourceSize(size, 0) + crypto::kIntegrityPackSize;
}

std::vector<std::uint8_t> EncryptedTripletValue(const crypto::EssenceEncryptor& encryptor, const Uuid& contextId,
                                                const Ul& sourceKey, const std::uint8_t* frame, std::size_t size,
                                                std::uint64_t sequence) {
    const std::vector<std::uint8_t> encrypted = encryptor.Encrypt(frame, size, 0);
    ByteWriter value;
    Ber4(value, contextId.size());
    value.Bytes(contextId);
    Ber4(value, 8);
    // Plaintext offset, the same 0 that was given to Encrypt above; the two must change together,
    // because decryption uses the stored value.
    value.U64(0);
    Ber4(value, sourceKey.size());
    value.Bytes(sourceKey);
    Ber4(value, 8);
    // Length of the frame before encryption, which the decryptor is given to recover the frame.
    value.U64(size);
    Ber4(value, encrypted.size());
    value.Bytes(encrypted);
    // Goes last and without a length prefix of its own here, because the reader takes whatever
    // follows the encrypted source as the pack. It is computed over the encrypted bytes, not the
    // frame.
    value.Bytes(encryptor.IntegrityPack(encrypted, sequence));
    return std::move(value.Data());
}

std::optional<EncryptedTriplet> ReadEncryptedTriplet(const std::uint8_t* value, std::size_t size) {
    std::size_t at = 0;
    // One BER-length item: its bytes, or nothing when it runs past the end.
    const auto item = [&](std::size_t expected) -> std::optional<std::vector<std::uint8_t>> {
        if (at >= size) {
            return std::nullopt;
        }
        std::uint64_t length = 0;
        std::size_t lengthSize = 1;
        if (value[at] < 0x80) {
            length = value[at];
        } else {
            // The low seven bits count the length bytes that follow: 0x83 gives a prefix of 4
            // bytes in all. Nine is the limit because eight length bytes fill the 64-bit length.
            lengthSize = 1 + (value[at] & 0x7fu);
            if (lengthSize > 9 || at + lengthSize > size) {
                return std::nullopt;
            }
            for (std::size_t i = 1; i < lengthSize; ++i) {
                length = length << 8 | value[at + i];
            }
        }
        at += lengthSize;
        // An expected size of 0 accepts any length. Comparing with size - at avoids the overflow
        // that at + length could have, and at cannot exceed size here.
        if ((expected != 0 && length != expected) || length > size - at) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(value + at, value + at + length);
        at += length;
        return bytes;
    };
    const auto number = [](const std::vector<std::uint8_t>& bytes) {
        std::uint64_t n = 0;
        for (std::uint8_t byte : bytes) {
            n = n << 8 | byte;
        }
        return n;
    };
    // The calls share the position at, so their order is the order of the items in the value. A
    // failure is checked once, after the last call.
    const auto context = item(16);
    const auto offset = item(8);
    const auto key = item(16);
    const auto length = item(8);
    auto encrypted = item(0);
    if (!context || !offset || !key || !length || !encrypted) {
        return std::nullopt;
    }
    EncryptedTriplet triplet;
    std::copy(context->begin(), context->end(), triplet.contextId.begin());
    triplet.plaintextOffset = number(*offset);
    std::copy(key->begin(), key->end(), triplet.sourceKey.begin());
    triplet.sourceLength = number(*length);
    triplet.encryptedSource = std::move(*encrypted);
    // at now stands just past the encrypted source; the rest may be empty and is not checked here.
    triplet.integrityPack.assign(value + at, value + size);
    return triplet;
}

// A failed integrity check still returns the frame, with intact false; an empty result means a
// malformed value, another context id or a failed decryption.
std::optional<DecryptedTriplet> DecryptEncryptedTriplet(const crypto::EssenceDecryptor& decryptor,
                                                        const Uuid& contextId, std::span<const std::uint8_t> value,
                                                        std::uint64_t sequence) {
    const std::optional<EncryptedTriplet> triplet = ReadEncryptedTriplet(value.data(), value.size());
    if (!triplet || triplet->contextId != contextId) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> frame =
        decryptor.Decrypt(triplet->encryptedSource, triplet->sourceLength, triplet->plaintextOffset);
    if (!frame) {
        return std::nullopt;
    }
    return DecryptedTriplet{std::move(*frame),
                            decryptor.Verifies(triplet->encryptedSource, triplet->integrityPack, sequence)};
}

// Stricter form that gives up the frame unless its integrity pack verifies; the caller cannot tell
// which step failed.
std::optional<std::vector<std::uint8_t>> OpenEncryptedTriplet(const crypto::EssenceDecryptor& decryptor,
                                                              const Uuid& contextId,
                                                              std::span<const std::uint8_t> value,
                                                              std::uint64_t sequence) {
    std::optional<DecryptedTriplet> opened = DecryptEncryptedTriplet(decryptor, contextId, value, sequence);
    if (!opened || !opened->intact) {
        return std::nullopt;
    }
    return std::move(opened->frame);
}

}  // namespace vantrel::mxf
