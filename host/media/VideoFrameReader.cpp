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

VideoFrameReader::VideoFrameReader(const std::filesystem::path& path)
    : _decoder(path, StreamKind::Video), _current(NewFrame()), _next(NewFrame())
{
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

AspectRatio VideoFrameReader::SampleAspect(const AVFrame& frame) const
{
    for (const AVRational ratio : {_decoder.Stream().sample_aspect_ratio, frame.sample_aspect_ratio}) {
        if (ratio.num > 0 && ratio.den > 0) {
            return {ratio.num, ratio.den};
        }
    }
    return {1, 1};
}

FieldOrder VideoFrameReader::Fields() const
{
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

bool VideoFrameReader::DecodeNext()
{
    _hasNext = _decoder.Receive(*_next);
    _atEnd = !_hasNext;
    return _hasNext;
}

std::int64_t VideoFrameReader::FrameDuration(const AVFrame& frame) const
{
    if (frame.pkt_duration > 0) {
        return frame.pkt_duration;
    }
    const TimeBase rate = _decoder.FrameRate();
    return rate.num > 0 ? Rescale(1, {rate.den, rate.num}, _decoder.StreamTimeBase()) : 1;
}

void VideoFrameReader::SeekTo(std::int64_t pts)
{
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

const AVFrame& VideoFrameReader::FrameAt(std::int64_t time, TimeBase base)
{
    if (_still) {
        return *_current;
    }
    const TimeBase streamBase = _decoder.StreamTimeBase();
    // Containers round timestamps to their time base (Matroska to the millisecond), so a frame
    // counts as shown up to half a unit early; never more than a millisecond, for time bases as
    // coarse as the frame rate.
    const std::int64_t slack = std::min(RescaleDown(1, streamBase, base) / 2, RescaleDown(1, {1, 1000}, base));
    const std::int64_t pts = RescaleDown(time + slack, base, streamBase);
    const std::int64_t farAhead = Rescale(kForwardDecodeSeconds, {1, 1}, streamBase);
    const bool behind = pts < _current->pts && _current->pts != _firstPts;
    const bool farBeyond = pts - _current->pts > farAhead && !(_atEnd && !_hasNext);
    if (behind || farBeyond) {
        SeekTo(pts);
    }
    while ((_hasNext || DecodeNext()) && _next->pts <= pts) {
        std::swap(_current, _next);
        _hasNext = false;
    }
    if (_atEnd && pts >= _current->pts + FrameDuration(*_current)) {
        throw MediaError(_decoder.Path().string() + " ends at " +
                         FormatTime(_current->pts + FrameDuration(*_current), streamBase) + ": no picture at " +
                         FormatTime(time, base));
    }
    return *_current;
}

}  // namespace vantrel::hosting::media
