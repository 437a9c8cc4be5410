#include "export/PackageEncryption.h"

#include <cstdlib>

#include "base/WideText.h"
#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "crypto/SecretFile.h"
#include "crypto/SignedComposition.h"
#include "crypto/SignerStore.h"
#include "crypto/XmlSignature.h"
#include "export/ExportError.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

constexpr const char* kEncrypt = "VANTREL_DCP_ENCRYPT";
constexpr const char* kSigner = "VANTREL_DCP_SIGNER";
constexpr const char* kDkdm = "VANTREL_DCP_DKDM";

class ChainSigner : public packaging::DocumentSigner {
public:
    explicit ChainSigner(crypto::SignerChain signer) : _signer(std::move(signer)) {}

    std::string Sign(std::string_view document) const override {
        return crypto::SignDocument(document, _signer, crypto::SignatureForm::Enveloped);
    }

private:
    crypto::SignerChain _signer;
};

// Paths go to the file system as UTF-8, whatever the locale.
std::filesystem::path PathOf(const std::wstring& text) { return std::filesystem::path(base::Utf8FromWide(text)); }

std::optional<std::filesystem::path> PathFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(text);
}

}  // namespace

PackageEncryption::PackageEncryption(crypto::SignerChain signer, crypto::ContentKey picture, crypto::ContentKey sound,
                                     std::filesystem::path dkdm)
    : _signer(std::move(signer)), _picture(std::move(picture)), _sound(std::move(sound)), _dkdm(std::move(dkdm)) {}

std::optional<PackageEncryption> PackageEncryption::FromEnvironment(base::Standard standard,
                                                                    const std::wstring& packageDirectory) {
    const char* encrypt = std::getenv(kEncrypt);
    if (encrypt == nullptr || std::string_view(encrypt) == "0") {
        return std::nullopt;
    }
    if (std::string_view(encrypt) != "1") {
        BOOST_THROW_EXCEPTION(ExportError(kEncrypt, "\"" + std::string(encrypt) + "\" is neither 1 nor 0"));
    }
    if (standard != base::Standard::Smpte) {
        BOOST_THROW_EXCEPTION(ExportError(kEncrypt, "only SMPTE packages are encrypted: choose the SMPTE standard"));
    }
    try {
        const std::filesystem::path signerDirectory =
            PathFromEnvironment(kSigner).value_or(crypto::DefaultSignerDirectory(std::getenv));
        crypto::SignerChain signer = crypto::OpenSigner(signerDirectory);
        const std::filesystem::path dkdm =
            PathFromEnvironment(kDkdm).value_or(crypto::DkdmPathFor(PathOf(packageDirectory)));
        return PackageEncryption(std::move(signer), crypto::ContentKey::Generate("MDIK"),
                                 crypto::ContentKey::Generate("MDAK"), dkdm);
    } catch (const crypto::CryptoError& error) {
        BOOST_THROW_EXCEPTION(ExportError(kSigner, error.what()));
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(ExportError(kSigner, error.what()));
    }
}

std::shared_ptr<const packaging::DocumentSigner> PackageEncryption::Signer() const {
    return std::make_shared<ChainSigner>(_signer);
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
        if (!package.pictureTracks.empty()) {
            content.keys.push_back(_picture);
        }
        if (!package.soundTracks.empty()) {
            content.keys.push_back(_sound);
        }
        // Written aside and moved in, so that a DKDM there before is replaced whole or not at all.
        std::filesystem::path aside = _dkdm;
        aside += ".new";
        std::filesystem::remove(aside);
        crypto::WriteDkdm(content, _signer, aside);
        std::filesystem::rename(aside, _dkdm);
    } catch (const crypto::CryptoError& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    } catch (const std::filesystem::filesystem_error& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.code().message()));
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(ExportError("write the DKDM " + _dkdm.string(), error.what()));
    }
}

}  // namespace vantrel::exportjob
