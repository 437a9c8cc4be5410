// SPDX-License-Identifier: MIT
#include "host/media/MediaFrameSource.h"

#include <exception>
#include <stdexcept>

#include "host/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vantrel::hosting::media {

MediaFrameSource::MediaFrameSource(const std::filesystem::path& path, TimeBase sequenceRate,
                                   const VideoOptions& options, FrameMapping mapping, TimeBase packageRate)
    : _reader(path, sequenceRate, options),
      _mapping(mapping),
      _packageFrame{packageRate.den, packageRate.num},
      _inputFrame{_reader.Decoder().FrameRate().den, _reader.Decoder().FrameRate().num},
      _depth(DepthOf(_reader.Decoder().Codec().pix_fmt)) {
    if (mapping != FrameMapping::Frames) {
        return;
    }
    if (packageRate.num <= 0 || packageRate.den <= 0) {
        throw std::invalid_argument("frames map one to one onto a package of a positive frame rate");
    }
    if (_inputFrame.den <= 0) {
        throw MediaError(path.string() + " states no frame rate: its frames cannot be mapped one to one");
    }
}

void MediaFrameSource::Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                              std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth depth) {
    try {
        const AVFrame& picture =
            _mapping == FrameMapping::Frames
                ? _reader.FrameAt(RescaleDown(time, {1, ticksPerSecond}, _packageFrame), _inputFrame)
                : _reader.FrameAt(time, {1, ticksPerSecond});
        _scaler.Draw(picture, _reader.SampleAspect(picture), {topRow, rowBytes, width, height, depth}, {1, 1});
        ++_framesRendered;
    } catch (const std::exception& error) {
        _failure = error.what();
        throw;
    }
}

}  // namespace vantrel::hosting::media
