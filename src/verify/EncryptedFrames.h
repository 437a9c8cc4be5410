#pragma once
// The encrypted frames of a track file (SMPTE 429-6), opened with the content keys of a KDM so that
// the frame checks see the plaintext, each frame's integrity pack checked on the way.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "crypto/EssenceCipher.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/TrackFileDescription.h"
#include "verify/Findings.h"

namespace vantrel::verify {

/// The content keys verify decrypts with, by key id.
using ContentKeys = std::map<mxf::Uuid, std::vector<std::uint8_t>>;

class EncryptedFrames {
public:
    EncryptedFrames(const mxf::TrackFileDescription& description, const ContentKeys& keys);

    /// Whether the file's frames are encrypted triplets.
    bool Encrypted() const noexcept { return _encrypted; }
    /// Whether the file's key was given.
    bool CanOpen() const noexcept { return _decryptor != nullptr; }
    const mxf::Uuid& KeyId() const noexcept { return _keyId; }

    /// The plaintext of a triplet whose integrity pack should number it `sequence` (from 1), and
    /// whether it does; nothing when there is no key for the file or the triplet does not decrypt.
    /// Notes nothing: for the elements that are not frames (a timed-text file's fonts).
    std::optional<mxf::DecryptedTriplet> Decrypt(std::span<const std::uint8_t> triplet, std::uint64_t sequence) const;

    /// The plaintext of frame `frame`'s triplet; nothing when there is no key for the file, or when
    /// the triplet cannot be decrypted or its integrity pack does not hold (each noted for Report).
    std::optional<std::vector<std::uint8_t>> Open(std::int64_t frame, std::span<const std::uint8_t> triplet);

    /// An encrypted file without its key: a warning that its frames (a timed-text file's document
    /// and fonts) went unchecked. Frames that did not decrypt, or whose integrity pack fails: an
    /// error each kind, with the count and the first.
    void Report(const std::string& name, Findings& findings) const;

private:
    struct Faults {
        std::int64_t count = 0;
        std::int64_t first = 0;
        void Add(std::int64_t frame) { first = count++ == 0 ? frame : first; }
    };

    bool _encrypted = false;
    bool _timedText = false;  // its one frame is the subtitle document
    mxf::Uuid _keyId{};
    mxf::Uuid _contextId{};
    std::unique_ptr<crypto::EssenceDecryptor> _decryptor;  // set when the key is given
    Faults _undecryptable;
    Faults _tampered;
};

}  // namespace vantrel::verify
