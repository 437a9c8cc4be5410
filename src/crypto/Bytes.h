// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte strings and the encodings and digests the crypto folder takes from OpenSSL.
namespace vantrel::crypto {

using Bytes = std::vector<std::uint8_t>;

/// n bytes from the system's cryptographic random source (OpenSSL's private generator, seeded by
/// the operating system); raises CryptoError when it cannot give them.
Bytes RandomBytes(std::size_t n);

/// Base64 without line breaks.
std::string Base64(const Bytes& bytes);
/// The bytes of Base64 text; white space is ignored. Raises CryptoError naming `what` when the text
/// is not Base64.
Bytes FromBase64(std::string_view text, const std::string& what);

/// SHA-1 and SHA-256 of bytes.
Bytes Sha1(const Bytes& bytes);
Bytes Sha256(const Bytes& bytes);

}  // namespace vantrel::crypto
