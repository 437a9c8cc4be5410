// SPDX-License-Identifier: MIT
#pragma once
#include "base/Exception.h"

namespace vantrel::crypto {

/// A key, certificate, signature or key delivery message that cannot be made, read or trusted. The
/// message says which and why, in one line; it never holds key material.
class CryptoError : public base::Exception {
public:
    using base::Exception::Exception;
};

}  // namespace vantrel::crypto
