#pragma once
// The SHA-1 of a whole file, as a packing list writes it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "packaging/SHA1Algorithm.h"

namespace vantrel::verify {

/// Feeds bytes to SHA-1 and gives the digest in Base64 (RFC 4648, the packing list's form).
class FileDigest {
public:
    FileDigest() { _sha1.Initialize(); }
    void Update(const std::uint8_t* bytes, std::size_t size) { _sha1.Update(bytes, size); }
    std::string Base64();

    /// The digest of the file at `path`, read once in large blocks. Raises base::IOException when it
    /// cannot be read.
    static std::string OfFile(const std::filesystem::path& path);

private:
    packaging::SHA1Algorithm _sha1;
};

}  // namespace vantrel::verify
