// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::hosting::media {

/// Whether to deinterlace: when the file says its pictures are interlaced, always, or never.
enum class Deinterlace { Auto, On, Off };

/// How a video reader prepares its pictures beyond decoding them.
struct VideoOptions {
    std::optional<std::int64_t> sequenceStart;  // the image a sequence starts from; no value: its lowest
    Deinterlace deinterlace = Deinterlace::Auto;
    // Subtitles drawn into the pictures (FFmpeg's subtitles filter over libass), timed as the input;
    // empty: none. Their charset as iconv names it; empty: UTF-8.
    std::filesystem::path burnSubtitles = {};
    std::string burnCharset = {};
};

}  // namespace vantrel::hosting::media
