#pragma once
// The verifier of an Interop or SMPTE package on one volume: its documents, every reference between them,
// the size and digest of every asset, and the structure and essence of every track file.
#include <filesystem>

#include "verify/VerificationResult.h"

namespace vantrel::verify {

class PackageVerifier {
public:
    /// Verifies the package in `directory` with up to `threads` files read at once (0: one per
    /// processor).
    explicit PackageVerifier(std::filesystem::path directory, unsigned threads = 0);

    /// Reads every file of the package once. Every fault of the package is a note of the result;
    /// nothing is raised for them.
    VerificationResult Verify() const;

private:
    std::filesystem::path _directory;
    unsigned _threads;
};

}  // namespace vantrel::verify
