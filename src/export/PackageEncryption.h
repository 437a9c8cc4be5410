#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/Standard.h"
#include "crypto/ContentKey.h"
#include "crypto/SignerChain.h"
#include "mxf/EncryptedTriplet.h"
#include "packaging/DocumentSigner.h"
#include "packaging/PackageInfo.h"

namespace vantrel::exportjob {

/// What encrypts one export (SMPTE 429-6), asked for by the plug-in's environment, as quality and
/// threads are: VANTREL_DCP_ENCRYPT=1 encrypts with new keys; VANTREL_DCP_SIGNER names the signer's
/// directory (default: the user's, made on first use); VANTREL_DCP_DKDM the DKDM to write (default:
/// beside the package, crypto::DkdmPathFor).
class PackageEncryption {
public:
    /// Nothing when the environment asks for no encryption. Raises ExportError naming the variable
    /// for a value it cannot take, an Interop export, or a signer that cannot be opened or made.
    static std::optional<PackageEncryption> FromEnvironment(base::Standard standard,
                                                            const std::wstring& packageDirectory);

    mxf::TrackEncryption Picture() const { return {_picture.key, _picture.id}; }
    mxf::TrackEncryption Sound() const { return {_sound.key, _sound.id}; }
    /// Signs the playlist and the packing list with the signer's chain.
    std::shared_ptr<const packaging::DocumentSigner> Signer() const;

    /// Writes the DKDM of the package just written (its playlist read back for its id and title)
    /// with the keys of the tracks it has, replacing one there before. Raises ExportError naming the
    /// file when it cannot.
    void WriteDkdm(const packaging::PackageInfo& package) const;

private:
    PackageEncryption(crypto::SignerChain signer, crypto::ContentKey picture, crypto::ContentKey sound,
                      std::filesystem::path dkdm);

    crypto::SignerChain _signer;
    crypto::ContentKey _picture;
    crypto::ContentKey _sound;
    std::filesystem::path _dkdm;
};

}  // namespace vantrel::exportjob
