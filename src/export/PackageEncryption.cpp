#include "export/PackageEncryption.h"

#include <algorithm>
#include <cstdlib>

#include "base/WideText.h"
#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "crypto/SecretFile.h"
#include "crypto/SignedComposition.h"
#include "crypto/SignerStore.h"
#include "export/ChainSigner.h"
#include "export/ExportError.h"
#include "export/ParamIds.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

constexpr const char* kSigner = "VANTREL_DCP_SIGNER";
constexpr const char* kDkdm = "VANTREL_DCP_DKDM";
constexpr const char* kKeys = "VANTREL_DCP_KEYS";

// Paths go to the file system as UTF-8, whatever the locale.
std::filesystem::path PathOf(const std::wstring& text) { return std::filesystem::path(base::Utf8FromWide(text)); }

std::optional<std::filesystem::path> PathFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(text);
}

// The key of `type`; an empty one, which the export refuses to use, when the DKDM holds none.
crypto::ContentKey KeyOfType(const crypto::KdmContent& content, const std::string& type) {
    const auto found = std::find_if(content.keys.begin(), content.keys.end(),
                                    [&type](const crypto::ContentKey& key) { return key.type == type; });
    return found != content.keys.end() ? *found : crypto::ContentKey{{}, type, {}};
}

}  // namespace

PackageEncryption::PackageEncryption(crypto::SignerChain signer, crypto::ContentKey picture, crypto::ContentKey sound,
                                     crypto::ContentKey subtitle, std::filesystem::path dkdm, bool newKeys)
    : _signer(std::move(signer)),
      _picture(std::move(picture)),
      _sound(std::move(sound)),
      _subtitle(std::move(subtitle)),
      _dkdm(std::move(dkdm)),
      _newKeys(newKeys) {}

std::optional<PackageEncryption> PackageEncryption::For(bool encrypt, base::Standard standard,
                                                        const std::wstring& packageDirectory, bool resuming) {
    if (!encrypt) {
        return std::nullopt;
    }
    if (standard != base::Standard::Smpte) {
        BOOST_THROW_EXCEPTION(
            ExportError(paramid::Encrypt, "only SMPTE packages are encrypted: choose the SMPTE standard"));
    }
    crypto::SignerChain signer = [] {
        try {
            return crypto::OpenSigner(
                PathFromEnvironment(kSigner).value_or(crypto::DefaultSignerDirectory(std::getenv)));
        } catch (const crypto::CryptoError& error) {
            BOOST_THROW_EXCEPTION(ExportError(kSigner, error.what()));
        } catch (const base::IOException& error) {
            BOOST_THROW_EXCEPTION(ExportError(kSigner, error.what()));
        }
    }();
    const std::filesystem::path dkdm =
        PathFromEnvironment(kDkdm).value_or(crypto::DkdmPathFor(PathOf(packageDirectory)));
    const std::optional<std::filesystem::path> shared = PathFromEnvironment(kKeys);
    if (!shared && !resuming) {
        return PackageEncryption(std::move(signer), crypto::ContentKey::Generate("MDIK"),
                                 crypto::ContentKey::Generate("MDAK"), crypto::ContentKey::Generate("MDSK"), dkdm,
                                 true);
    }
    const std::filesystem::path keys = shared.value_or(dkdm);
    const char* variable = shared ? kKeys : kDkdm;
    std::error_code error;
    if (!std::filesystem::exists(keys, error)) {
        BOOST_THROW_EXCEPTION(
            ExportError(variable, shared ? "there is no DKDM " + keys.string()
                                         : "the interrupted export's keys were to be in " + keys.string() +
                                               ", which is not there: its frames cannot be continued, export afresh"));
    }
    try {
        const crypto::KdmContent content = crypto::ReadDkdm(keys, signer);
        PackageEncryption encryption(std::move(signer), KeyOfType(content, "MDIK"), KeyOfType(content, "MDAK"),
                                     KeyOfType(content, "MDSK"), dkdm, false);
        encryption._source = keys;
        return encryption;
    } catch (const crypto::CryptoError& error) {
        BOOST_THROW_EXCEPTION(ExportError(variable, error.what()));
    }
}

mxf::TrackEncryption PackageEncryption::Use(const crypto::ContentKey& key) const {
    if (key.key.empty()) {
        BOOST_THROW_EXCEPTION(ExportError("the DKDM " + _source.string() + " holds no " + key.type + " key"));
    }
    return {key.key, key.id};
}

std::string PackageEncryption::KeyIdsText() const {
    return base::UuidText(_picture.id) + "/" + base::UuidText(_sound.id) + "/" + base::UuidText(_subtitle.id);
}

std::shared_ptr<const packaging::DocumentSigner> PackageEncryption::Signer() const {
    return std::make_shared<ChainSigner>(_signer);
}

void PackageEncryption::KeepNewKeys(const base::Uuid& playlistId, const std::wstring& title) const {
    if (!_newKeys) {
        return;
    }
    // Every key, so that whichever tracks the export writes can use them.
    crypto::KdmContent content;
    content.keys = {_picture, _sound, _subtitle};
    content.compositionId = playlistId;
    content.contentTitle = base::Utf8FromWide(title);
    try {
        crypto::ReplaceDkdm(content, _signer, _dkdm);
    } catch (const crypto::CryptoError& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    }
}

void PackageEncryption::WriteDkdm(const packaging::PackageInfo& package) const {
    try {
        std::optional<crypto::SignedComposition> playlist;
        for (const auto& entry : std::filesystem::directory_iterator(PathOf(package.directory))) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("CPL_") && name.ends_with(".xml")) {
                playlist = crypto::ReadComposition(crypto::ReadWholeFile(entry.path()), name,
                                                   std::chrono::system_clock::now());
            }
        }
        if (!playlist) {
            BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), "the package has no playlist"));
        }
        crypto::KdmContent content;
        content.compositionId = playlist->id;
        content.contentTitle = playlist->contentTitle;
        // The keys of the track files the playlist names.
        for (const crypto::ContentKey& key : {_picture, _sound, _subtitle}) {
            if (std::find(playlist->keyIds.begin(), playlist->keyIds.end(), key.id) != playlist->keyIds.end()) {
                content.keys.push_back(key);
            }
        }
        crypto::ReplaceDkdm(content, _signer, _dkdm);
    } catch (const crypto::CryptoError& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    } catch (const std::filesystem::filesystem_error& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.code().message()));
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    }
}

}  // namespace vantrel::exportjob
