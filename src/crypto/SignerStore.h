// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <functional>

#include "crypto/SignerChain.h"

// Where the user's signer lives, and making it on first use.
namespace vantrel::crypto {

/// The signer directory of the user's configuration: $XDG_CONFIG_HOME/vantrel-dcp/signer, or
/// $HOME/.config/vantrel-dcp/signer when XDG_CONFIG_HOME is unset or not absolute. `environment`
/// reads a variable (nullptr when unset). Raises CryptoError when neither gives a directory.
std::filesystem::path DefaultSignerDirectory(const std::function<const char*(const char*)>& environment);

/// The chain in `directory`; when there is none yet, a new one for the organisation "Vantrel DCP"
/// is made and saved there first, and `created` (when given) is set.
SignerChain OpenSigner(const std::filesystem::path& directory, bool* created = nullptr);

}  // namespace vantrel::crypto
