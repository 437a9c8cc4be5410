// SPDX-License-Identifier: MIT
#include "host/media/MediaFrameSource.h"

#include <exception>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vantrel::hosting::media {

MediaFrameSource::MediaFrameSource(const std::filesystem::path& path, TimeBase sequenceRate)
    : _reader(path, sequenceRate), _depth(DepthOf(_reader.Decoder().Codec().pix_fmt)) {}

void MediaFrameSource::Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                              std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth depth) {
    try {
        const AVFrame& picture = _reader.FrameAt(time, {1, ticksPerSecond});
        _scaler.Draw(picture, _reader.SampleAspect(picture), {topRow, rowBytes, width, height, depth}, {1, 1});
        ++_framesRendered;
    } catch (const std::exception& error) {
        _failure = error.what();
        throw;
    }
}

}  // namespace vantrel::hosting::media
