// Encrypted triplets opened and their integrity packs checked, SMPTE 429-6.
#include "verify/EncryptedFrames.h"

#include "base/Uuid.h"
#include "mxf/EncryptedTriplet.h"

namespace vantrel::verify {

EncryptedFrames::EncryptedFrames(const mxf::TrackFileDescription& description, const ContentKeys& keys)
    : _encrypted(description.encryption.has_value()), _timedText(description.essence == mxf::EssenceKind::TimedText) {
    if (!_encrypted) {
        return;
    }
    _keyId = description.encryption->keyId;
    _contextId = description.encryption->contextId;
    const auto key = keys.find(_keyId);
    if (key != keys.end()) {
        _decryptor = std::make_unique<crypto::EssenceDecryptor>(key->second, description.assetId.value_or(mxf::Uuid{}));
    }
}

std::optional<mxf::DecryptedTriplet> EncryptedFrames::Decrypt(std::span<const std::uint8_t> triplet,
                                                              std::uint64_t sequence) const {
    if (!_decryptor) {
        return std::nullopt;
    }
    return mxf::DecryptEncryptedTriplet(*_decryptor, _contextId, triplet, sequence);
}

std::optional<std::vector<std::uint8_t>> EncryptedFrames::Open(std::int64_t frame,
                                                               std::span<const std::uint8_t> triplet) {
    if (!_decryptor) {
        return std::nullopt;
    }
    std::optional<mxf::DecryptedTriplet> decrypted = Decrypt(triplet, static_cast<std::uint64_t>(frame) + 1);
    if (!decrypted) {
        _undecryptable.Add(frame);
        return std::nullopt;
    }
    if (!decrypted->intact) {
        _tampered.Add(frame);
    }
    return std::move(decrypted->frame);
}

void EncryptedFrames::Report(const std::string& name, Findings& findings) const {
    if (!_encrypted) {
        return;
    }
    if (!_decryptor) {
        findings.Warning(NoteCode::UncheckedEncryptedEssence, name,
                         std::string(_timedText ? "the subtitle document and its fonts are" : "the frames are") +
                             " encrypted with the key urn:uuid:" + base::UuidText(_keyId) +
                             " and were not checked: give a KDM that holds it (--kdm, --key)");
        return;
    }
    if (_timedText) {
        // One frame: the document. Its fonts are the subtitle check's.
        if (_undecryptable.count > 0) {
            findings.Error(NoteCode::UndecryptableFrame, name,
                           "the subtitle document does not decrypt with the key urn:uuid:" + base::UuidText(_keyId));
        }
        if (_tampered.count > 0) {
            findings.Error(NoteCode::MismatchedIntegrityPack, name,
                           "the subtitle document does not match its integrity pack (changed after encryption)");
        }
        return;
    }
    if (_undecryptable.count > 0) {
        findings.Error(NoteCode::UndecryptableFrame, name,
                       std::to_string(_undecryptable.count) + " frames do not decrypt with the key urn:uuid:" +
                           base::UuidText(_keyId) + ", the first frame " + std::to_string(_undecryptable.first));
    }
    if (_tampered.count > 0) {
        findings.Error(NoteCode::MismatchedIntegrityPack, name,
                       std::to_string(_tampered.count) +
                           " frames do not match their integrity pack (changed after encryption), the first frame " +
                           std::to_string(_tampered.first));
    }
}

}  // namespace vantrel::verify
