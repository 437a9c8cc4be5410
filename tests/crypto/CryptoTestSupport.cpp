// SPDX-License-Identifier: MIT
#include "crypto/CryptoTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

std::string XxdHex(const std::filesystem::path& path) {
    const ProcessResult dump = RunProgram({"xxd", "-p", path.string()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    std::string hex = dump.out;
    hex.erase(std::remove(hex.begin(), hex.end(), '\n'), hex.end());
    return hex;
}

unsigned Mode(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

}  // namespace vantrel::crypto::test
