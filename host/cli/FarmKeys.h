// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

#include "crypto/KdmContent.h"
#include "crypto/SignerChain.h"

namespace vantrel::hosting::cli {

/// The keys every part of an encrypted farm export shares, and the merged package is encrypted with:
/// the DKDM beside the farm's directory, where the merged package's DKDM goes. It names the playlist
/// id the merge gives its package. The first part (or the farm command) to need it makes it with new
/// keys; the others, at the same time or later, read it.
class FarmKeys {
public:
    /// The farm's keys for the farm directory `directory`, made when there are none yet. Throws
    /// CliError naming the file when they cannot be made or read with `signer`.
    FarmKeys(const std::filesystem::path& directory, const crypto::SignerChain& signer);

    const std::filesystem::path& Dkdm() const { return _dkdm; }
    const crypto::KdmContent& Content() const { return _content; }
    /// Whether this call made them.
    bool Made() const { return _made; }

private:
    std::filesystem::path _dkdm;
    crypto::KdmContent _content;
    bool _made = false;
};

}  // namespace vantrel::hosting::cli
