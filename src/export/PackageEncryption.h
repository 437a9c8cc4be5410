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

/// What encrypts one export (SMPTE 429-6). Whether to encrypt is the export dialog's setting
/// (paramid::Encrypt); where the keys go and who signs is the environment's, as quality and threads
/// are: VANTREL_DCP_SIGNER names the signer's directory (default: the user's, made on first use);
/// VANTREL_DCP_DKDM the DKDM to write (default: beside the package, crypto::DkdmPathFor). The keys are
/// VANTREL_DCP_KEYS's, a DKDM of the signer's that several exports share (a farm's parts); else, when
/// the export resumes an interrupted one, those of its DKDM; else new ones.
class PackageEncryption {
public:
    /// Nothing unless `encrypt`. Raises ExportError naming the setting for an Interop export, and naming
    /// the variable for a signer that cannot be opened or made, or a DKDM whose keys cannot be read.
    static std::optional<PackageEncryption> For(bool encrypt, base::Standard standard,
                                                const std::wstring& packageDirectory, bool resuming);

    /// The key of each kind of track file. Raises ExportError when the DKDM the keys were read from
    /// holds none of that kind.
    mxf::TrackEncryption Picture() const { return Use(_picture); }
    mxf::TrackEncryption Sound() const { return Use(_sound); }
    mxf::TrackEncryption Subtitle() const { return Use(_subtitle); }
    /// The key ids, as the export's journal records them so that a resumed export is held to the keys
    /// its frames were encrypted with.
    std::string KeyIdsText() const;
    /// Signs the playlist and the packing list with the signer's chain.
    std::shared_ptr<const packaging::DocumentSigner> Signer() const;

    /// Before the first frame: new keys are put in the DKDM (for the playlist `playlistId` of the
    /// package titled `title`), so that an interrupted export's frames can be read and continued.
    /// Keys read from a DKDM are already kept. Raises ExportError naming the file when it cannot.
    void KeepNewKeys(const base::Uuid& playlistId, const std::wstring& title) const;
    /// Writes the DKDM of the package just written (its playlist read back for its id and title)
    /// with the keys of the tracks it has, replacing one there before. Raises ExportError naming the
    /// file when it cannot.
    void WriteDkdm(const packaging::PackageInfo& package) const;

private:
    PackageEncryption(crypto::SignerChain signer, crypto::ContentKey picture, crypto::ContentKey sound,
                      crypto::ContentKey subtitle, std::filesystem::path dkdm, bool newKeys);
    mxf::TrackEncryption Use(const crypto::ContentKey& key) const;

    crypto::SignerChain _signer;
    crypto::ContentKey _picture;
    crypto::ContentKey _sound;
    crypto::ContentKey _subtitle;
    std::filesystem::path _dkdm;
    std::filesystem::path _source;  // the DKDM the keys were read from, when they are not new
    bool _newKeys;
};

}  // namespace vantrel::exportjob
