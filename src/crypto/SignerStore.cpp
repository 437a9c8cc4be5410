// SPDX-License-Identifier: MIT
#include "crypto/SignerStore.h"

#include <string>

#include "crypto/CryptoError.h"

namespace vantrel::crypto {

std::filesystem::path DefaultSignerDirectory(const std::function<const char*(const char*)>& environment) {
    const char* config = environment("XDG_CONFIG_HOME");
    if (config != nullptr && std::filesystem::path(config).is_absolute()) {
        return std::filesystem::path(config) / "vantrel-dcp" / "signer";
    }
    const char* home = environment("HOME");
    if (home == nullptr || *home == '\0') {
        BOOST_THROW_EXCEPTION(
            CryptoError("find the signer", "neither XDG_CONFIG_HOME nor HOME is set; give --signer DIR"));
    }
    return std::filesystem::path(home) / ".config" / "vantrel-dcp" / "signer";
}

SignerChain OpenSigner(const std::filesystem::path& directory, bool* created) {
    const bool absent = !HoldsSignerChain(directory);
    if (absent) {
        SignerChain::Create("Vantrel DCP", std::chrono::system_clock::now()).Save(directory);
    }
    if (created != nullptr) {
        *created = absent;
    }
    return SignerChain::Load(directory);
}

}  // namespace vantrel::crypto
