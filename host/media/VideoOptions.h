// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

namespace vantrel::hosting::media {

/// Whether to deinterlace: when the file says its pictures are interlaced, always, or never.
enum class Deinterlace { Auto, On, Off };

/// How a video reader prepares its pictures beyond decoding them.
struct VideoOptions {
    std::optional<std::int64_t> sequenceStart;  // the image a sequence starts from; no value: its lowest
    Deinterlace deinterlace = Deinterlace::Auto;
};

}  // namespace vantrel::hosting::media
