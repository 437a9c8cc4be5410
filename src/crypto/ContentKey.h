// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/Uuid.h"
#include "crypto/Bytes.h"

namespace vantrel::crypto {

/// One track file's AES-128 content key and the identifier the track file and the playlist name it
/// by. `type` is the ST 430-1 key type: "MDIK" for pictures, "MDAK" for sound.
struct ContentKey {
    base::Uuid id = {};
    std::string type;
    Bytes key;  // 16 bytes

    /// A new key and identifier (a version-4 UUID), both from the system's cryptographic random source.
    static ContentKey Generate(const std::string& type);
};

/// The content key's size in bytes (AES-128).
inline constexpr std::size_t kContentKeySize = 16;

/// A version-4 UUID of 16 bytes from the system's cryptographic random source.
base::Uuid RandomUuid();

}  // namespace vantrel::crypto
