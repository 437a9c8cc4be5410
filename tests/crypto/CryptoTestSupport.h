// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

#include "crypto/SignerChain.h"
#include "support/ChildProcess.h"
#include "support/MxfTestSupport.h"

namespace vantrel::crypto::test {

using testsupport::ProcessResult;
using testsupport::RunProgram;
using testsupport::TempDirectory;

/// One chain for the whole test program, made on first use (three RSA keys take a moment).
const SignerChain& TestSigner();

/// A file's whole contents.
std::string ReadText(const std::filesystem::path& path);
/// Writes text to a file (created or replaced).
void WriteText(const std::filesystem::path& path, const std::string& text);

/// A file's bytes in hexadecimal by xxd -p, on one line; fails the test when xxd does.
std::string XxdHex(const std::filesystem::path& path);

/// The permission bits of a file (e.g. 0600).
unsigned Mode(const std::filesystem::path& path);

}  // namespace vantrel::crypto::test
