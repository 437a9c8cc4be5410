// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace vantrel::hosting::media {

/// Copies the first subtitle stream of `input`, packet for packet, into a file of its own in
/// `directory` (Matroska; MP4 for mov_text, which Matroska does not carry) and returns its path:
/// the file an editing host would hand the plug-in for the sequence's subtitle track. Throws
/// MediaError when the input cannot be read, holds no subtitle stream, or the copy cannot be
/// written.
std::filesystem::path CopySubtitleStream(const std::filesystem::path& input, const std::filesystem::path& directory);

}  // namespace vantrel::hosting::media
