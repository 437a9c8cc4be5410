// SPDX-License-Identifier: MIT
#include "host/cli/ExportKeys.h"

#include <cstdlib>
#include <system_error>

#include "crypto/Dkdm.h"
#include "host/cli/CliError.h"
#include "host/cli/SignerCommand.h"

namespace vantrel::hosting::cli {

ExportKeys::ExportKeys(bool encrypt, const std::optional<std::filesystem::path>& signer,
                       const std::filesystem::path& output, bool replacing) {
    setenv("VANTREL_DCP_ENCRYPT", encrypt ? "1" : "0", 1);
    if (!encrypt) {
        return;
    }
    _dkdm = crypto::DkdmPathFor(output);
    if (!replacing && std::filesystem::exists(*_dkdm)) {
        throw CliError("the DKDM " + _dkdm->string() +
                       " already exists, with the keys of an earlier package: move it away first");
    }
    if (replacing) {
        _aside = *_dkdm;
        *_aside += ".replacing";
    }
    setenv("VANTREL_DCP_SIGNER", SignerDirectory(signer).c_str(), 1);
    setenv("VANTREL_DCP_DKDM", (_aside ? *_aside : *_dkdm).c_str(), 1);
}

ExportKeys::~ExportKeys() {
    if (_aside) {
        std::error_code ignored;
        std::filesystem::remove(*_aside, ignored);
    }
}

void ExportKeys::Commit() {
    if (!_aside) {
        return;
    }
    std::error_code error;
    std::filesystem::rename(*_aside, *_dkdm, error);
    if (error) {
        throw CliError("cannot put the new DKDM in place of " + _dkdm->string() + ": " + error.message() + "; it is " +
                       _aside->string());
    }
    _aside.reset();
}

}  // namespace vantrel::hosting::cli
