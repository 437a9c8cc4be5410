// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>

#include "host/media/AspectRatio.h"
#include "host/media/FfmpegPointers.h"
#include "host/media/FrameTiming.h"
#include "host/media/MediaTime.h"
#include "host/media/StreamDecoder.h"

namespace vantrel::hosting::media {

/// How the pictures of a stream are scanned, as the file states it.
enum class FieldOrder { Progressive, TopFieldFirst, BottomFieldFirst };

/// The pictures of a media file picked by time: the frame shown at time t is the last one that has
/// begun by t, its timestamp read as FrameTiming::HasBegun reads it (allowing for timestamps
/// rounded to the stream's time base). Requests in increasing time decode forward; a step back or
/// a long jump ahead seeks.
class VideoFrameReader {
public:
    /// Opens the file and decodes its first picture; an image sequence is read one image per frame
    /// at `sequenceRate` frames per second. Throws MediaError when the file has no video stream or
    /// no picture of it can be decoded.
    VideoFrameReader(const std::filesystem::path& path, TimeBase sequenceRate);

    const StreamDecoder& Decoder() const { return _decoder; }

    /// The shape of the pixels of `frame`: as the container states it, else as the codec does,
    /// else square.
    AspectRatio SampleAspect(const AVFrame& frame) const;

    /// The first picture, as decoded when the file was opened.
    int Width() const { return _width; }
    int Height() const { return _height; }
    AspectRatio FirstSampleAspect() const { return _firstAspect; }
    /// Progressive when the file does not say.
    FieldOrder Fields() const;

    /// A single picture (a still image): shown at every time, however long.
    bool Still() const { return _still; }

    /// The picture shown at `time` (from the input's start) in units of `base`. Times before the
    /// first picture show the first. Throws MediaError when the input ends before `time`: after
    /// the last frame decoded, which lasts one frame at the stream's rate.
    /// The frame stays valid until the next call.
    const AVFrame& FrameAt(std::int64_t time, TimeBase base);

private:
    bool DecodeNext();
    void SeekTo(std::int64_t pts);
    struct Instant {
        std::int64_t count;
        TimeBase unit;
    };
    Instant PicturesEnd() const;

    StreamDecoder _decoder;
    FrameTiming _timing;
    FramePtr _current;  // the picture shown now
    FramePtr _next;     // the one after it, once decoded
    std::int64_t _firstPts = 0;
    int _width = 0;
    int _height = 0;
    AspectRatio _firstAspect{1, 1};
    bool _hasNext = false;
    bool _still = false;
    bool _atEnd = false;
};

}  // namespace vantrel::hosting::media
