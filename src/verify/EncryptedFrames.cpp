// Encrypted triplets opened and their integrity packs checked, SMPTE 429-6.
#include "verify/EncryptedFrames.h"

#include "base/Uuid.h"
#include "mxf/EncryptedTriplet.h"

namespace vantrel::verify {

EncryptedFrames::EncryptedFrames(const mxf::TrackFileDescription& description, const ContentKeys& keys)
    : _encrypted(description.encryption.has_value()) {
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

std::optional<std::vector<std::uint8_t>> EncryptedFrames::Open(std::int64_t frame,
                                                               std::span<const std::uint8_t> triplet) {
    if (!_decryptor) {
        return std::nullopt;
    }
    std::optional<mxf::DecryptedTriplet> decrypted =
        mxf::DecryptEncryptedTriplet(*_decryptor, _contextId, triplet, static_cast<std::uint64_t>(frame) + 1);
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
                         "the frames are encrypted with the key urn:uuid:" + base::UuidText(_keyId) +
                             " and were not checked: give a KDM that holds it (--kdm, --key)");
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
