// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Files of keys and certificates.
namespace vantrel::crypto {

/// Creates `path`, which must not exist, readable and writable by its owner alone (mode 0600 from
/// the moment it exists), and writes `text` into it, flushed to disk. Raises base::IOException
/// naming the file (never its contents) when it exists or cannot be written.
void WriteSecretFile(const std::filesystem::path& path, std::string_view text);

/// Creates or replaces `path` with `text` (mode 0644), flushed to disk; raises as WriteSecretFile.
void WritePublicFile(const std::filesystem::path& path, std::string_view text);

/// The whole of a file; raises base::IOException "read <path>: <reason>" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace vantrel::crypto
