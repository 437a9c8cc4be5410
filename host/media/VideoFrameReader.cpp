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

FieldOrder FieldsOf(const AVCodecParameters& parameters, const AVFrame& firstPicture) {
    switch (parameters.field_order) {
        case AV_FIELD_TT:
        case AV_FIELD_TB:
            return FieldOrder::TopFieldFirst;
        case AV_FIELD_BB:
        case AV_FIELD_BT:
            return FieldOrder::BottomFieldFirst;
        default:
            break;
    }
    // Some containers keep no field order (Matroska from many muxers); the codec's pictures do.
    if (firstPicture.interlaced_frame) {
        return firstPicture.top_field_first ? FieldOrder::TopFieldFirst : FieldOrder::BottomFieldFirst;
    }
    return FieldOrder::Progressive;
}

}  // namespace

VideoFrameReader::VideoFrameReader(const std::filesystem::path& path, TimeBase sequenceRate,
                                   const VideoOptions& options)
    : _decoder(path, StreamKind::Video, sequenceRate, options.sequenceStart),
      _timing(_decoder.StreamTimeBase(), _decoder.FrameRate()),
      _current(NewFrame()),
      _next(NewFrame()),
      _decoded(NewFrame()) {
    if (!Decode(*_current)) {
        throw MediaError("cannot decode the video of " + path.string() + ": " +
                         (_decoder.LastError() ? FfmpegErrorText(_decoder.LastError()) : "it holds no picture"));
    }
    _fields = FieldsOf(_decoder.Parameters(), *_current);
    _orientation = OrientationOf(_decoder.Stream(), *_current, path.string());
    _deinterlaced = options.deinterlace == Deinterlace::On ||
                    (options.deinterlace == Deinterlace::Auto && _fields != FieldOrder::Progressive);
    if (const std::string chain = FilterChain(); !chain.empty()) {
        _filter = std::make_unique<PictureFilter>(chain, _decoder.StreamTimeBase(), path.string());
        _filter->Send(*_current);
        if (!Receive(*_current)) {
            throw MediaError("the filters " + chain + " give no picture of " + path.string());
        }
    }
    _firstPts = _current->pts;
    _width = _current->width;
    _height = _current->height;
    _firstAspect = SampleAspect(*_current);
    _singlePicture = !DecodeNext();
    _still = _singlePicture && _decoder.ReadsImages();
}

// The deinterlacer first (the fields lie as stored), then the turn.
std::string VideoFrameReader::FilterChain() const {
    std::string chain;
    if (_deinterlaced) {
        // A frame of each frame, from the field that comes first; every picture, marked or not.
        const char* parity = _fields == FieldOrder::TopFieldFirst      ? "tff"
                             : _fields == FieldOrder::BottomFieldFirst ? "bff"
                                                                       : "auto";
        chain = std::string("bwdif=mode=send_frame:parity=") + parity + ":deint=all";
    }
    if (const std::string turn = FilterOf(_orientation); !turn.empty()) {
        chain += (chain.empty() ? "" : ",") + turn;
    }
    return chain;
}

AspectRatio VideoFrameReader::SampleAspect(const AVFrame& frame) const {
    const AVRational ratio = frame.sample_aspect_ratio;
    return ratio.num > 0 && ratio.den > 0 ? AspectRatio{ratio.num, ratio.den} : AspectRatio{1, 1};
}

// The next decoded picture, its pixels' shape settled before any filter turns it: as the container
// states it, else as the codec does, else square.
bool VideoFrameReader::Decode(AVFrame& picture) {
    if (!_decoder.Receive(picture)) {
        return false;
    }
    AVRational aspect{1, 1};
    for (const AVRational ratio : {_decoder.Stream().sample_aspect_ratio, picture.sample_aspect_ratio}) {
        if (ratio.num > 0 && ratio.den > 0) {
            aspect = ratio;
            break;
        }
    }
    picture.sample_aspect_ratio = aspect;
    return true;
}

// The next picture as it is shown: decoded, then through the filters when there are any.
bool VideoFrameReader::Receive(AVFrame& picture) {
    if (!_filter) {
        return Decode(picture);
    }
    while (!_filter->Receive(picture)) {
        if (_filterEnded) {
            return false;
        }
        if (Decode(*_decoded)) {
            _filter->Send(*_decoded);
        } else {
            _filter->SendEnd();
            _filterEnded = true;
        }
    }
    return true;
}

bool VideoFrameReader::DecodeNext() {
    _hasNext = Receive(*_next);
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

void VideoFrameReader::SeekBefore(std::int64_t pts) {
    _decoder.SeekBefore(pts);
    if (_filter) {
        _filter->Restart();
        _filterEnded = false;
    }
}

void VideoFrameReader::SeekTo(std::int64_t pts) {
    // The deinterlacer makes each picture with the one before it: reading from a picture earlier
    // (a frame, or a tenth of a second at a rate unknown) makes the one asked for as reading from
    // the start does.
    const std::int64_t lead =
        Rescale(1, _timing.HasRate() ? _timing.Frame() : TimeBase{1, 10}, _decoder.StreamTimeBase());
    SeekBefore(_deinterlaced ? std::max<std::int64_t>(0, pts - lead) : pts);
    _hasNext = false;
    _atEnd = false;
    if (!Receive(*_current) || _current->pts > pts) {
        // The demuxer landed past the time or on nothing: start over from the beginning.
        SeekBefore(0);
        if (!Receive(*_current)) {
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
