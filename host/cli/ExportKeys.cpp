// SPDX-License-Identifier: MIT
#include "host/cli/ExportKeys.h"

#include <cstdlib>
#include <system_error>

#include "crypto/Dkdm.h"
#include "host/cli/CliError.h"
#include "host/cli/SignerCommand.h"

namespace vantrel::hosting::cli {

ExportKeys::ExportKeys(const Request& request) {
    setenv("VANTREL_DCP_KEYS", "", 1);
    if (!request.encrypt) {
        return;
    }
    _dkdm = crypto::DkdmPathFor(request.output);
    std::error_code error;
    const bool there = std::filesystem::exists(*_dkdm, error);
    if (!request.replacing && !request.resuming && there) {
        throw CliError("the DKDM " + _dkdm->string() +
                       " already exists, with the keys of an earlier package: move it away first");
    }
    _new = !request.replacing && !there;
    if (request.replacing) {
        _aside = *_dkdm;
        *_aside += ".replacing";
    }
    setenv("VANTREL_DCP_SIGNER", SignerDirectory(request.signer).c_str(), 1);
    setenv("VANTREL_DCP_DKDM", (_aside ? *_aside : *_dkdm).c_str(), 1);
    if (request.shared) {
        setenv("VANTREL_DCP_KEYS", request.shared->c_str(), 1);
    }
}

ExportKeys::~ExportKeys() {
    std::error_code ignored;
    if (_aside) {
        std::filesystem::remove(*_aside, ignored);
    } else if (_new && !_keep) {
        std::filesystem::remove(*_dkdm, ignored);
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
