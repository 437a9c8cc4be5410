// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/media/AspectRatio.h"
#include "host/media/FfmpegPointers.h"
#include "host/media/FrameTiming.h"
#include "host/media/MediaTime.h"
#include "host/media/Orientation.h"
#include "host/media/PictureFilter.h"
#include "host/media/StreamDecoder.h"
#include "host/media/VideoOptions.h"

namespace vantrel::hosting::media {

/// How the pictures of a stream are scanned, as the file states it.
enum class FieldOrder { Progressive, TopFieldFirst, BottomFieldFirst };

/// The pictures of a media file picked by time: the frame shown at time t is the last one that has
/// begun by t, its timestamp read as FrameTiming::HasBegun reads it (allowing for timestamps
/// rounded to the stream's time base). Requests in increasing time decode forward; a step back or
/// a long jump ahead seeks.
///
/// Pictures are shown as the file asks: deinterlaced (FFmpeg's bwdif, one frame of each frame) and
/// turned or flipped upright (its display matrix or "rotate" tag), through FFmpeg's filters. A file
/// that asks for neither is decoded straight to the pictures, through no filter.
class VideoFrameReader {
public:
    /// Opens the file and decodes its first picture; an image sequence is read one image per frame
    /// at `sequenceRate` frames per second. Throws MediaError when the file has no video stream,
    /// no picture of it can be decoded, or it asks for a turn other than a quarter turn.
    VideoFrameReader(const std::filesystem::path& path, TimeBase sequenceRate, const VideoOptions& options = {});

    const StreamDecoder& Decoder() const { return _decoder; }

    /// The shape of the pixels of a picture this reader gave: as the container states it, else as
    /// the codec does, else square; turned with the picture.
    AspectRatio SampleAspect(const AVFrame& frame) const;

    /// The first picture, as it is shown.
    int Width() const { return _width; }
    int Height() const { return _height; }
    AspectRatio FirstSampleAspect() const { return _firstAspect; }
    /// As the stream states it, else its first picture; progressive when neither says.
    FieldOrder Fields() const { return _fields; }
    /// Whether the pictures are deinterlaced.
    bool Deinterlaced() const { return _deinterlaced; }
    /// How the pictures are turned to be shown as the file asks.
    Orientation Turned() const { return _orientation; }

    /// A single picture of an image file (a still image): shown at every time, however long.
    bool Still() const { return _still; }
    /// The file holds one picture: a still, or a video of one frame.
    bool SinglePicture() const { return _singlePicture; }

    /// The picture shown at `time` (from the input's start) in units of `base`. Times before the
    /// first picture show the first. Throws MediaError when the input ends before `time`: after
    /// the last frame decoded, which lasts one frame at the stream's rate.
    /// The frame stays valid until the next call.
    const AVFrame& FrameAt(std::int64_t time, TimeBase base);

private:
    bool Decode(AVFrame& picture);
    bool Receive(AVFrame& picture);
    bool DecodeNext();
    void SeekBefore(std::int64_t pts);
    void SeekTo(std::int64_t pts);
    std::string FilterChain() const;
    struct Instant {
        std::int64_t count;
        TimeBase unit;
    };
    Instant PicturesEnd() const;

    StreamDecoder _decoder;
    FrameTiming _timing;
    FramePtr _current;                       // the picture shown now
    FramePtr _next;                          // the one after it, once decoded
    FramePtr _decoded;                       // a picture on its way into the filters
    std::unique_ptr<PictureFilter> _filter;  // none when the pictures are shown as decoded
    std::int64_t _firstPts = 0;
    int _width = 0;
    int _height = 0;
    AspectRatio _firstAspect{1, 1};
    FieldOrder _fields = FieldOrder::Progressive;
    Orientation _orientation;
    bool _deinterlaced = false;
    bool _filterEnded = false;  // the end of the pictures was sent into the filters
    bool _hasNext = false;
    bool _still = false;
    bool _singlePicture = false;
    bool _atEnd = false;
};

}  // namespace vantrel::hosting::media
