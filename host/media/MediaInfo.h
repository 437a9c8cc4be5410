// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::media {

/// What a media file holds, as far as choosing an export's settings needs to know.
struct MediaInfo {
    bool hasVideo = false;
    bool hasSound = false;
    int soundChannels = 0;
    /// The video's frames per second, 0/1 when it states none (or there is no video).
    TimeBase videoFrameRate{0, 1};
    /// Numbered images read as frames (FFmpeg's image2 demuxer).
    bool imageSequence = false;

    /// Reads the file's streams without decoding them; an image sequence from the image numbered
    /// `sequenceStart` (see OpenInput). Throws MediaError when it cannot be read.
    static MediaInfo Probe(const std::filesystem::path& path, std::optional<std::int64_t> sequenceStart = std::nullopt);
};

}  // namespace vantrel::hosting::media
