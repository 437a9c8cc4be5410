// SPDX-License-Identifier: MIT
#include "host/cli/FarmKeys.h"

#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {

FarmKeys::FarmKeys(const std::filesystem::path& directory, const crypto::SignerChain& signer)
    : _dkdm(crypto::DkdmPathFor(directory)) {
    try {
        std::error_code error;
        if (!std::filesystem::exists(_dkdm, error)) {
            crypto::KdmContent content;
            content.compositionId = crypto::RandomUuid();
            content.contentTitle = (directory.has_filename() ? directory : directory.parent_path()).filename().string();
            content.keys = {crypto::ContentKey::Generate("MDIK"), crypto::ContentKey::Generate("MDAK"),
                            crypto::ContentKey::Generate("MDSK")};
            _made = crypto::WriteDkdmOnce(content, signer, _dkdm);
        }
        _content = crypto::ReadDkdm(_dkdm, signer);
    } catch (const crypto::CryptoError& error) {
        throw CliError(std::string("the farm's keys: ") + error.what());
    } catch (const base::IOException& error) {
        throw CliError(std::string("the farm's keys: ") + error.what());
    }
}

}  // namespace vantrel::hosting::cli
