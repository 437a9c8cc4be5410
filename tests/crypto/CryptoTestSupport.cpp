// SPDX-License-Identifier: MIT
#include "crypto/CryptoTestSupport.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace vantrel::crypto::test {

const SignerChain& TestSigner() {
    static const SignerChain signer = SignerChain::Create("Vantrel Tests", std::chrono::system_clock::now());
    return signer;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

unsigned Mode(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

}  // namespace vantrel::crypto::test
