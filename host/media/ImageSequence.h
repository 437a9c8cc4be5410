// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel::hosting::media {

/// Whether the file name of `path` numbers images as FFmpeg's image sequences do: one %d, %0Nd or
/// %Nd among its characters (%% stands for a "%").
bool IsSequencePattern(const std::filesystem::path& path);

/// The file of image `number` of the sequence `pattern`, named as FFmpeg names it.
std::filesystem::path SequenceImage(const std::filesystem::path& pattern, std::int64_t number);

/// The lowest number of an image of the sequence `pattern` in its directory: of a file whose name
/// is the one FFmpeg gives that number. Nothing when `pattern` is no sequence or no image exists.
/// FFmpeg itself looks only among the first five numbers from 0.
std::optional<std::int64_t> FirstSequenceNumber(const std::filesystem::path& pattern);

}  // namespace vantrel::hosting::media
