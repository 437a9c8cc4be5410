// SPDX-License-Identifier: MIT
#include "host/media/MediaFrameSource.h"

#include <exception>

namespace vantrel::hosting::media {

MediaFrameSource::MediaFrameSource(const std::filesystem::path& path, TimeBase sequenceRate,
                                   const VideoOptions& options)
    : _reader(path, sequenceRate, options) {}

void MediaFrameSource::Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                              std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes) {
    try {
        const AVFrame& picture = _reader.FrameAt(time, {1, ticksPerSecond});
        _scaler.Draw(picture, _reader.SampleAspect(picture), {topRow, rowBytes, width, height}, {1, 1});
        ++_framesRendered;
    } catch (const std::exception& error) {
        _failure = error.what();
        throw;
    }
}

}  // namespace vantrel::hosting::media
