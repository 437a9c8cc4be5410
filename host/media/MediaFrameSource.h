// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/FrameSource.h"
#include "host/media/FrameMapping.h"
#include "host/media/PictureScaler.h"
#include "host/media/VideoFrameReader.h"

namespace vantrel::hosting::media {

/// The host's pictures from a media file: the frame shown at each time asked for, or the frame of the
/// same number (FrameMapping::Frames), fitted into the requested size with its shape kept, black
/// around it, square frame pixels.
class MediaFrameSource final : public FrameSource {
public:
    /// Opens the file, an image sequence at `sequenceRate`, its pictures prepared as `options` say
    /// (see VideoFrameReader). With FrameMapping::Frames, frame N of a package at `packageRate` frames
    /// per second shows the input's frame N; the input must then state its frame rate, else MediaError
    /// is thrown.
    MediaFrameSource(const std::filesystem::path& path, TimeBase sequenceRate, const VideoOptions& options = {},
                     FrameMapping mapping = FrameMapping::Time, TimeBase packageRate = {0, 1});

    /// Sixteen when the decoder delivers more than 8 bits a component (10-bit YUV, 16-bit PNG, ...).
    SampleDepth Depth() const override { return _depth; }

    /// Throws MediaError when the picture cannot be had; Failure() then keeps the message.
    void Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width, std::int32_t height,
                std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth depth) override;

    const VideoFrameReader& Reader() const { return _reader; }
    /// The pictures drawn so far.
    std::int64_t FramesRendered() const { return _framesRendered; }
    /// Why the last render failed, if one did.
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    VideoFrameReader _reader;
    FrameMapping _mapping;
    TimeBase _packageFrame;  // one package frame and one input frame, in seconds, for FrameMapping::Frames
    TimeBase _inputFrame;
    SampleDepth _depth;
    PictureScaler _scaler;
    std::int64_t _framesRendered = 0;
    std::optional<std::string> _failure;
};

}  // namespace vantrel::hosting::media
