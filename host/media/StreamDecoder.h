// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/media/FfmpegPointers.h"
#include "host/media/MediaTime.h"

struct AVCodecParameters;
struct AVStream;

namespace vantrel::hosting::media {

enum class StreamKind { Video, Audio };

/// The file's demuxer with its streams found; throws MediaError when the file cannot be read.
/// An image sequence (FFmpeg's image2 demuxer, a name such as frames/%06d.png) is read one image
/// per frame at `sequenceRate` frames per second; without one, at FFmpeg's own rate (25). It starts
/// at the image numbered `sequenceStart`, which must exist; without one, at its lowest number.
FormatContextPtr OpenInput(const std::filesystem::path& path, std::optional<TimeBase> sequenceRate = std::nullopt,
                           std::optional<std::int64_t> sequenceStart = std::nullopt);

/// Whether an opened input is an image sequence.
bool IsImageSequence(const AVFormatContext& format);

/// Whether an opened input is read by one of FFmpeg's image readers (a sequence, or a single
/// picture file such as PNG, JPEG, DPX or GIF) rather than from a video container.
bool IsImageInput(const AVFormatContext& format);

/// The stream of `kind` that a StreamDecoder opens, -1 when the file has none.
int BestStreamIndex(AVFormatContext& format, StreamKind kind);

/// The frame rate a file gives for a stream (its average, else its base rate), 0/1 when it gives none.
TimeBase StreamFrameRate(const AVStream& stream);

/// One stream of a media file and its decoder: the file's own demuxer, the stream of the kind that
/// FFmpeg rates best (cover pictures do not count as video), and an open decoder for it.
///
/// Times are in the stream's time base, measured from the input's time 0: the start of its video, or
/// of its sound when it has no video. Every decoder of one file agrees on that origin.
class StreamDecoder {
public:
    /// Opens `path` (an image sequence at `sequenceRate` from `sequenceStart`, see OpenInput). Throws
    /// MediaError when the file cannot be read, has no stream of `kind`, or FFmpeg has no decoder for it.
    StreamDecoder(const std::filesystem::path& path, StreamKind kind,
                  std::optional<TimeBase> sequenceRate = std::nullopt,
                  std::optional<std::int64_t> sequenceStart = std::nullopt);

    const std::filesystem::path& Path() const { return _path; }
    const AVStream& Stream() const;
    const AVCodecParameters& Parameters() const;
    TimeBase StreamTimeBase() const { return _timeBase; }

    /// Where the input's time 0 lies, in stream time (pts).
    std::int64_t Origin() const { return _origin; }

    /// The stream's end in time from the origin, when the file states it.
    std::optional<std::int64_t> End() const { return _end; }

    /// Where the file's header says its content ends (time from the origin), kept only when its
    /// data, every stream's, ends well before that: the file was cut short. End() is then where
    /// this stream's data ends.
    std::optional<std::int64_t> PromisedEnd() const { return _promisedEnd; }

    /// Whether the input is read by an image reader (see IsImageInput).
    bool ReadsImages() const { return IsImageInput(*_format); }

    /// A frame rate the file gives for the stream, 0/1 when it gives none.
    TimeBase FrameRate() const;

    /// The number of frames of a video stream whose length and frame rate are known: its stated
    /// length in whole frames, else the number of its last frame plus one (see FrameTiming).
    std::optional<std::int64_t> FrameCount() const { return _frameCount; }

    /// Decodes the next frame into `frame` (its previous content is released); its
    /// best-effort timestamp becomes its pts, already relative to the origin. Returns false at the
    /// end of the stream. Packets the decoder rejects are skipped; LastError() keeps the last reason.
    bool Receive(AVFrame& frame);

    /// Moves to the last key frame at or before `time` (from the origin) and empties the decoder.
    void SeekBefore(std::int64_t time);

    /// FFmpeg's code for the last packet or frame that failed, 0 when none did.
    int LastError() const { return _lastError; }

    /// The codec context, for the frame format the decoder delivers.
    AVCodecContext& Codec() const { return *_codec; }

private:
    struct LastPackets {
        std::int64_t lastPts;  // the latest timestamp, from the origin
        std::int64_t end;      // the latest timestamp plus its packet's duration
        std::int64_t fileEnd;  // the same end of every stream's packets
    };
    std::optional<LastPackets> ScanEnd(std::int64_t statedEnd);

    std::filesystem::path _path;
    FormatContextPtr _format;
    CodecContextPtr _codec;
    PacketPtr _packet;
    int _streamIndex = -1;
    TimeBase _timeBase{1, 1};
    std::int64_t _origin = 0;
    std::optional<std::int64_t> _end;
    std::optional<std::int64_t> _promisedEnd;
    std::optional<std::int64_t> _frameCount;
    std::int64_t _nextPts = 0;
    bool _draining = false;
    int _lastError = 0;
};

}  // namespace vantrel::hosting::media
