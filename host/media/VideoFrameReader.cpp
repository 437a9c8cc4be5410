// SPDX-License-Identifier: MIT
#include "host/media/VideoFrameReader.h"

#include <algorithm>
#include <utility>

#include "host/media/MediaError.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace vantrel::hosting::media {
namespace {

// Decoding forward is cheaper than seeking for jumps up to this many seconds.
constexpr std::int64_t kForwardDecodeSeconds = 4;

}  // namespace

VideoFrameReader::VideoFrameReader(const std::filesystem::path& path, TimeBase sequenceRate)
    : _decoder(path, StreamKind::Video, sequenceRate),
      _timing(_decoder.StreamTimeBase(), _decoder.FrameRate()),
      _current(NewFrame()),
      _next(NewFrame()) {
    if (!_decoder.Receive(*_current)) {
        throw MediaError("cannot decode the video of " + path.string() + ": " +
                         (_decoder.LastError() ? FfmpegErrorText(_decoder.LastError()) : "it holds no picture"));
    }
    _firstPts = _current->pts;
    _width = _current->width;
    _height = _current->height;
    _firstAspect = SampleAspect(*_current);
    _still = !DecodeNext();
}

AspectRatio VideoFrameReader::SampleAspect(const AVFrame& frame) const {
    for (const AVRational ratio : {_decoder.Stream().sample_aspect_ratio, frame.sample_aspect_ratio}) {
        if (ratio.num > 0 && ratio.den > 0) {
            return {ratio.num, ratio.den};
        }
    }
    return {1, 1};
}

FieldOrder VideoFrameReader::Fields() const {
    switch (_decoder.Parameters().field_order) {
        case AV_FIELD_TT:
        case AV_FIELD_TB:
            return FieldOrder::TopFieldFirst;
        case AV_FIELD_BB:
        case AV_FIELD_BT:
            return FieldOrder::BottomFieldFirst;
        default:
            return FieldOrder::Progressive;
    }
}

bool VideoFrameReader::DecodeNext() {
    _hasNext = _decoder.Receive(*_next);
    _atEnd = !_hasNext;
    return _hasNext;
}

// Where the last picture decoded stops being shown, as a number of `unit`s: one frame after its own
// frame number where the rate is known (its rounded duration may end it early), else where its
// packet ends.
VideoFrameReader::Instant VideoFrameReader::PicturesEnd() const {
    if (_timing.HasRate()) {
        return {_timing.FrameNumber(_current->pts) + 1, _timing.Frame()};
    }
    return {_current->pts + std::max<std::int64_t>(_current->pkt_duration, 1), _decoder.StreamTimeBase()};
}

void VideoFrameReader::SeekTo(std::int64_t pts) {
    _decoder.SeekBefore(pts);
    _hasNext = false;
    _atEnd = false;
    if (!_decoder.Receive(*_current) || _current->pts > pts) {
        // The demuxer landed past the time or on nothing: start over from the beginning.
        _decoder.SeekBefore(0);
        if (!_decoder.Receive(*_current)) {
            throw MediaError("cannot decode the video of " + _decoder.Path().string() + " after seeking to " +
                             FormatTime(pts, _decoder.StreamTimeBase()));
        }
    }
}

const AVFrame& VideoFrameReader::FrameAt(std::int64_t time, TimeBase base) {
    if (_still) {
        return *_current;
    }
    const TimeBase streamBase = _decoder.StreamTimeBase();
    // Where to seek: the keyframe at or before the time itself; a frame stamped a little later that
    // has begun (a rounded timestamp) follows it.
    const std::int64_t pts = RescaleDown(time, base, streamBase);
    const std::int64_t farAhead = Rescale(kForwardDecodeSeconds, {1, 1}, streamBase);
    const bool behind = !_timing.HasBegun(_current->pts, time, base) && _current->pts != _firstPts;
    const bool farBeyond = pts - _current->pts > farAhead && !(_atEnd && !_hasNext);
    if (behind || farBeyond) {
        SeekTo(pts);
    }
    while ((_hasNext || DecodeNext()) && _timing.HasBegun(_next->pts, time, base)) {
        std::swap(_current, _next);
        _hasNext = false;
    }
    if (_atEnd) {
        const Instant end = PicturesEnd();
        if (RescaleDown(time, base, end.unit) >= end.count) {
            throw MediaError(_decoder.Path().string() + " ends at " + FormatTime(end.count, end.unit) +
                             ": no picture at " + FormatTime(time, base));
        }
    }
    return *_current;
}

}  // namespace vantrel::hosting::media
