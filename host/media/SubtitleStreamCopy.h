// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

#include "host/media/FrameMapping.h"

namespace vantrel::hosting::media {

/// Copies the first subtitle stream of `input`, packet for packet, into the file `name` of
/// `directory` (".mkv", Matroska; ".mp4" for mov_text, which Matroska does not carry) and returns its
/// path: the file an editing host would hand the plug-in for the sequence's subtitle track. Times
/// are the input's divided by `speed`, as the sequence plays it (frames mapped one to one between
/// rates that differ). Throws MediaError when the input cannot be read, holds no subtitle stream, or
/// the copy cannot be written.
std::filesystem::path CopySubtitleStream(const std::filesystem::path& input, const std::filesystem::path& directory,
                                         const std::string& name, PlaybackSpeed speed = {});

}  // namespace vantrel::hosting::media
