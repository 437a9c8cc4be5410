// SPDX-License-Identifier: MIT
#include "crypto/OpensslHandles.h"

#include <openssl/err.h>

#include "crypto/CryptoError.h"

namespace vantrel::crypto::openssl {

void Fail(const std::string& whatFailed) {
    std::string reason;
    while (const unsigned long code = ERR_get_error()) {
        char text[256] = {};
        ERR_error_string_n(code, text, sizeof text);
        reason = text;  // the last is the outermost
    }
    BOOST_THROW_EXCEPTION(CryptoError(whatFailed, reason.empty() ? "OpenSSL gave no reason" : reason));
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace vantrel::crypto::openssl
