// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

#include "crypto/SignerChain.h"
#include "support/MxfTestSupport.h"

namespace vantrel::crypto::test {

using mxf::test::Quote;
using mxf::test::RunCommand;
using testsupport::TempDirectory;

/// One chain for the whole test program, made on first use (three RSA keys take a moment).
const SignerChain& TestSigner();

/// A file's whole contents.
std::string ReadText(const std::filesystem::path& path);
/// Writes text to a file (created or replaced).
void WriteText(const std::filesystem::path& path, const std::string& text);

/// The permission bits of a file (e.g. 0600).
unsigned Mode(const std::filesystem::path& path);

}  // namespace vantrel::crypto::test
