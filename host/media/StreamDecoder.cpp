// SPDX-License-Identifier: MIT
#include "host/media/StreamDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>

#include "host/media/FrameTiming.h"
#include "host/media/ImageSequence.h"
#include "host/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
}

namespace vantrel::hosting::media {
namespace {

constexpr int kDecoderThreads = 8;

const char* KindName(StreamKind kind) { return kind == StreamKind::Video ? "video" : "sound"; }

bool IsPicture(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// Demuxer options, freed with FFmpeg's own function.
struct DemuxerOptions {
    AVDictionary* entries = nullptr;
    DemuxerOptions() = default;
    DemuxerOptions(const DemuxerOptions&) = delete;
    DemuxerOptions& operator=(const DemuxerOptions&) = delete;
    ~DemuxerOptions() { av_dict_free(&entries); }

    void Set(const char* key, const std::string& value) {
        if (av_dict_set(&entries, key, value.c_str(), 0) < 0) {
            throw std::bad_alloc();
        }
    }
};

FormatContextPtr OpenDemuxer(const std::filesystem::path& path, AVDictionary** options) {
    AVFormatContext* opened = nullptr;
    const int result = avformat_open_input(&opened, path.c_str(), nullptr, options);
    if (result < 0) {
        throw MediaError("cannot read " + path.string() + ": " + FfmpegErrorText(result));
    }
    return FormatContextPtr(opened);
}

}  // namespace

bool IsImageSequence(const AVFormatContext& format) {
    return format.iformat != nullptr && std::strcmp(format.iformat->name, "image2") == 0;
}

bool IsImageInput(const AVFormatContext& format) {
    if (format.iformat == nullptr) {
        return false;
    }
    // FFmpeg's readers of single pictures are named after their codec: png_pipe, jpeg_pipe, dpx_pipe.
    const std::string_view name = format.iformat->name;
    return name == "image2" || name == "image2pipe" || name == "gif" ||
           (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

FormatContextPtr OpenInput(const std::filesystem::path& path, std::optional<TimeBase> sequenceRate,
                           std::optional<std::int64_t> sequenceStart) {
    if (sequenceStart && IsSequencePattern(path)) {
        const std::filesystem::path image = SequenceImage(path, *sequenceStart);
        std::error_code error;
        if (!std::filesystem::exists(image, error)) {
            throw MediaError("the sequence " + path.string() + " has no image " + std::to_string(*sequenceStart) +
                             " to start from: " + image.string() + " does not exist");
        }
    }
    // FFmpeg finds a sequence's first image only among the numbers 0 to 4 unless told where it starts.
    const std::optional<std::int64_t> first = sequenceStart ? sequenceStart : FirstSequenceNumber(path);
    DemuxerOptions options;
    if (first) {
        options.Set("start_number", std::to_string(*first));
    }
    FormatContextPtr format = OpenDemuxer(path, &options.entries);
    if (sequenceRate && IsImageSequence(*format)) {
        // Only the image demuxer has this option in this sense (raw streams' demuxers read it as
        // their own rate), and it must be given when the input is opened.
        format.reset();
        DemuxerOptions rated;
        if (first) {
            rated.Set("start_number", std::to_string(*first));
        }
        rated.Set("framerate", std::to_string(sequenceRate->num) + "/" + std::to_string(sequenceRate->den));
        format = OpenDemuxer(path, &rated.entries);
    }
    const int result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) {
        throw MediaError("cannot read the streams of " + path.string() + ": " + FfmpegErrorText(result));
    }
    return format;
}

// FFmpeg's choice for the kind, passing over cover pictures.
int BestStreamIndex(AVFormatContext& format, StreamKind kind) {
    if (kind == StreamKind::Audio) {
        const int index = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        return index >= 0 ? index : -1;
    }
    const int index = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0 && IsPicture(*format.streams[index])) {
        return index;
    }
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        if (IsPicture(*format.streams[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TimeBase StreamFrameRate(const AVStream& stream) {
    const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? TimeBase{rate.num, rate.den} : TimeBase{0, 1};
}

namespace {

// The input's time 0 in microseconds: where its video starts, else its sound, else the file.
std::int64_t OriginMicroseconds(AVFormatContext& format) {
    for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        const int index = BestStreamIndex(format, kind);
        if (index >= 0 && format.streams[index]->start_time != AV_NOPTS_VALUE) {
            const AVStream& stream = *format.streams[index];
            return Rescale(stream.start_time, {stream.time_base.num, stream.time_base.den}, kMicroseconds);
        }
    }
    return format.start_time != AV_NOPTS_VALUE ? format.start_time : 0;
}

}  // namespace

StreamDecoder::StreamDecoder(const std::filesystem::path& path, StreamKind kind, std::optional<TimeBase> sequenceRate,
                             std::optional<std::int64_t> sequenceStart)
    : _path(path), _packet(NewPacket()) {
    _format = OpenInput(path, sequenceRate, sequenceStart);
    AVFormatContext* format = _format.get();
    _streamIndex = BestStreamIndex(*format, kind);
    if (_streamIndex < 0) {
        throw MediaError(path.string() + " has no " + KindName(kind) + " stream");
    }
    const AVStream& stream = *format->streams[_streamIndex];
    _timeBase = {stream.time_base.num, stream.time_base.den};

    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        throw MediaError(path.string() + ": no decoder for its " + KindName(kind) + " (" +
                         avcodec_get_name(stream.codecpar->codec_id) + ")");
    }
    _codec.reset(avcodec_alloc_context3(codec));
    if (!_codec) {
        throw std::bad_alloc();
    }
    int result = avcodec_parameters_to_context(_codec.get(), stream.codecpar);
    if (result >= 0) {
        _codec->pkt_timebase = stream.time_base;
        // FFmpeg would take a thread per core, each holding frames of its own: eight decode even a dense 2K H.264
        // stream at three times the export's pace, in a third less memory.
        _codec->thread_count = std::min(av_cpu_count(), kDecoderThreads);
        result = avcodec_open2(_codec.get(), codec, nullptr);
    }
    if (result < 0) {
        throw MediaError("cannot decode the " + std::string(KindName(kind)) + " of " + path.string() + ": " +
                         FfmpegErrorText(result));
    }

    // The video stream's own start is exact in its time base; through microseconds it might not be.
    _origin = kind == StreamKind::Video && stream.start_time != AV_NOPTS_VALUE
                  ? stream.start_time
                  : Rescale(OriginMicroseconds(*format), kMicroseconds, _timeBase);
    const FrameTiming timing(_timeBase, FrameRate());
    const bool countFrames = kind == StreamKind::Video && timing.HasRate();
    if (stream.duration != AV_NOPTS_VALUE) {
        const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : _origin;
        _end = start + stream.duration - _origin;
        if (countFrames) {
            _frameCount = timing.FramesIn(*_end);
        }
    } else if (format->duration != AV_NOPTS_VALUE) {
        const std::int64_t formatStart = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
        _end = Rescale(formatStart + format->duration, kMicroseconds, _timeBase) - _origin;
        const std::int64_t statedEnd = *_end;
        const auto scanned = ScanEnd(statedEnd);
        if (scanned) {
            _end = scanned->end;
            // A length guessed from the bit rate promises nothing; a header's does. Ends a little
            // apart are a muxer's rounding, not a cut.
            const std::int64_t slack = Rescale(1, {1, 4}, _timeBase);
            if (format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE &&
                scanned->fileEnd < statedEnd - slack) {
                _promisedEnd = statedEnd;
            }
        }
        if (countFrames) {
            _frameCount = scanned ? timing.FrameNumber(scanned->lastPts) + 1 : timing.FramesIn(*_end);
        }
    }
    // Only now: the scan reads every stream, to tell where the file's data ends.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        format->streams[i]->discard = static_cast<int>(i) == _streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

std::optional<StreamDecoder::LastPackets> StreamDecoder::ScanEnd(std::int64_t statedEnd) {
    // The file's own length is an estimate where the stream states none (Matroska, NUT, raw
    // streams): the last packets tell where the stream really ends.
    constexpr std::int64_t kScanSeconds = 3;
    const std::int64_t from = std::max<std::int64_t>(0, statedEnd - Rescale(kScanSeconds, {1, 1}, _timeBase));
    if (av_seek_frame(_format.get(), _streamIndex, _origin + from, AVSEEK_FLAG_BACKWARD) < 0) {
        return std::nullopt;
    }
    const TimeBase rate = FrameRate();
    const std::int64_t frame = rate.num > 0 ? Rescale(1, {rate.den, rate.num}, _timeBase) : 0;
    std::optional<LastPackets> last;
    std::int64_t fileEnd = 0;
    while (av_read_frame(_format.get(), _packet.get()) >= 0) {
        if (_packet->pts != AV_NOPTS_VALUE) {
            const AVRational base = _format->streams[_packet->stream_index]->time_base;
            fileEnd = std::max(fileEnd, Rescale(_packet->pts + std::max<std::int64_t>(_packet->duration, 0),
                                                {base.num, base.den}, _timeBase) -
                                            _origin);
        }
        if (_packet->stream_index == _streamIndex && _packet->pts != AV_NOPTS_VALUE) {
            const std::int64_t pts = _packet->pts - _origin;
            const std::int64_t packetEnd = pts + (_packet->duration > 0 ? _packet->duration : frame);
            last = last ? LastPackets{std::max(last->lastPts, pts), std::max(last->end, packetEnd), 0}
                        : LastPackets{pts, packetEnd, 0};
        }
        av_packet_unref(_packet.get());
    }
    if (last) {
        last->fileEnd = std::max(fileEnd, last->end);
    }
    if (av_seek_frame(_format.get(), _streamIndex, _origin, AVSEEK_FLAG_BACKWARD) < 0) {
        throw MediaError("cannot seek back to the start of " + _path.string());
    }
    return last;
}

const AVStream& StreamDecoder::Stream() const { return *_format->streams[_streamIndex]; }

const AVCodecParameters& StreamDecoder::Parameters() const { return *Stream().codecpar; }

TimeBase StreamDecoder::FrameRate() const { return StreamFrameRate(*_format->streams[_streamIndex]); }

bool StreamDecoder::Receive(AVFrame& frame) {
    for (;;) {
        int result = avcodec_receive_frame(_codec.get(), &frame);
        if (result == 0) {
            const std::int64_t pts = frame.best_effort_timestamp;
            frame.pts = pts != AV_NOPTS_VALUE ? pts - _origin : _nextPts;
            _nextPts = frame.pts + (frame.pkt_duration > 0 ? frame.pkt_duration : 0);
            return true;
        }
        if (result == AVERROR_EOF) {
            return false;
        }
        if (result != AVERROR(EAGAIN)) {
            _lastError = result;
        }
        if (_draining) {
            return false;
        }
        result = av_read_frame(_format.get(), _packet.get());
        if (result < 0) {
            if (result != AVERROR_EOF) {
                _lastError = result;
            }
            _draining = true;
            avcodec_send_packet(_codec.get(), nullptr);
            continue;
        }
        if (_packet->stream_index == _streamIndex) {
            result = avcodec_send_packet(_codec.get(), _packet.get());
            if (result < 0 && result != AVERROR(EAGAIN)) {
                _lastError = result;
            }
        }
        av_packet_unref(_packet.get());
    }
}

void StreamDecoder::SeekBefore(std::int64_t time) {
    const int result = av_seek_frame(_format.get(), _streamIndex, _origin + time, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        throw MediaError("cannot seek to " + FormatTime(time, _timeBase) + " in " + _path.string() + ": " +
                         FfmpegErrorText(result));
    }
    avcodec_flush_buffers(_codec.get());
    _draining = false;
    _nextPts = time;
}

}  // namespace vantrel::hosting::media
