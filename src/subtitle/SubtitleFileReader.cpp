#include "subtitle/SubtitleFileReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mem.h>
}

#include "subtitle/AssMarkup.h"
#include "subtitle/SubtitleError.h"

namespace vantrel::subtitle {
namespace {

constexpr AVRational kMicroseconds{1, 1000000};

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct DecoderFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// One decoded event, freed with FFmpeg's function.
struct DecodedSubtitle {
    AVSubtitle subtitle{};
    DecodedSubtitle() = default;
    DecodedSubtitle(const DecodedSubtitle&) = delete;
    DecodedSubtitle& operator=(const DecodedSubtitle&) = delete;
    ~DecodedSubtitle() { avsubtitle_free(&subtitle); }
};

std::string FfmpegText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// Line numbers from byte offsets, counted in the file as it lies on disk.
class LineIndex {
public:
    explicit LineIndex(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                _lineStarts.push_back(static_cast<std::int64_t>(i) + 1);
            }
        }
    }
    // 0 where the demuxer gives no offset.
    std::int64_t LineOf(std::int64_t offset) const {
        if (offset < 0) {
            return 0;
        }
        return std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset) - _lineStarts.begin() + 1;
    }

private:
    std::vector<std::int64_t> _lineStarts;
};

// WebVTT keeps a cue's place in its settings ("line:0", "line:10%"), which FFmpeg's decoder leaves
// aside: a line counted from the top (0 and up), or a position above the middle, is the top.
std::optional<VerticalPlace> WebVttPlace(const AVPacket& packet) {
    std::size_t size = 0;
    const std::uint8_t* data = av_packet_get_side_data(&packet, AV_PKT_DATA_WEBVTT_SETTINGS, &size);
    if (data == nullptr) {
        return std::nullopt;
    }
    const std::string settings(reinterpret_cast<const char*>(data), size);
    const std::size_t at = settings.find("line:");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::string value = settings.substr(at + 5, settings.find_first_of(" \t,", at + 5) - at - 5);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str()) {
        return std::nullopt;
    }
    const bool percent = *end == '%';
    if (percent ? number < 50 : number >= 0) {
        return VerticalPlace::Top;
    }
    return VerticalPlace::Bottom;
}

class Reader {
public:
    Reader(const std::filesystem::path& path, const std::string& charset) : _path(path), _name(path.string()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            Fail(std::filesystem::exists(path, error) ? "is not a file" : "does not exist");
        }
        AVFormatContext* format = nullptr;
        if (const int result = avformat_open_input(&format, _name.c_str(), nullptr, nullptr); result < 0) {
            Fail("is not a subtitle file FFmpeg can read (" + FfmpegText(result) + ")");
        }
        _format.reset(format);
        if (const int result = avformat_find_stream_info(format, nullptr); result < 0) {
            Fail("cannot be read (" + FfmpegText(result) + ")");
        }
        _stream = av_find_best_stream(format, AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
        if (_stream < 0) {
            Fail("holds no subtitles");
        }
        const AVCodecParameters* parameters = format->streams[_stream]->codecpar;
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id);
        if (descriptor == nullptr || (descriptor->props & AV_CODEC_PROP_TEXT_SUB) == 0) {
            Fail("holds " + std::string(descriptor != nullptr ? descriptor->long_name : "unknown") +
                 " subtitles, which are pictures, not text");
        }
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (codec == nullptr) {
            Fail("holds " + std::string(descriptor->name) + " subtitles, which FFmpeg cannot decode here");
        }
        _decoder.reset(avcodec_alloc_context3(codec));
        if (!_decoder || avcodec_parameters_to_context(_decoder.get(), parameters) < 0) {
            throw std::bad_alloc();
        }
        _decoder->pkt_timebase = format->streams[_stream]->time_base;
        if (!charset.empty()) {
            _decoder->sub_charenc = av_strdup(charset.c_str());
            _decoder->sub_charenc_mode = FF_SUB_CHARENC_MODE_PRE_DECODER;
        }
        if (const int result = avcodec_open2(_decoder.get(), codec, nullptr); result < 0) {
            if (!charset.empty()) {
                Fail("cannot be converted from the charset \"" + charset + "\", which is not one iconv knows");
            }
            Fail("cannot be decoded (" + FfmpegText(result) + ")");
        }
    }

    std::vector<SourceCue> Cues() {
        const AssStyles styles(_decoder->subtitle_header == nullptr
                                   ? std::string_view()
                                   : std::string_view(reinterpret_cast<const char*>(_decoder->subtitle_header),
                                                      static_cast<std::size_t>(_decoder->subtitle_header_size)));
        const LineIndex lines(_path);
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        if (!packet) {
            throw std::bad_alloc();
        }
        std::vector<SourceCue> cues;
        std::int64_t number = 0;
        for (;;) {
            const int read = av_read_frame(_format.get(), packet.get());
            if (read == AVERROR_EOF) {
                break;
            }
            if (read < 0) {
                Fail("cannot be read after cue " + std::to_string(number) + " (" + FfmpegText(read) + ")");
            }
            if (packet->stream_index == _stream) {
                ++number;
                Decode(*packet, number, lines.LineOf(packet->pos), styles, cues);
            }
            av_packet_unref(packet.get());
        }
        return cues;
    }

private:
    void Decode(AVPacket& packet, std::int64_t number, std::int64_t line, const AssStyles& styles,
                std::vector<SourceCue>& cues) {
        const std::string where =
            (line > 0 ? "line " + std::to_string(line) + ", " : std::string()) + "cue " + std::to_string(number);
        DecodedSubtitle decoded;
        int got = 0;
        const int result = avcodec_decode_subtitle2(_decoder.get(), &decoded.subtitle, &got, &packet);
        if (result == AVERROR_INVALIDDATA && _decoder->sub_charenc == nullptr) {
            Fail(where + ": the text is not UTF-8; give its charset (e.g. cp1252, ISO-8859-2)");
        }
        if (result < 0) {
            Fail(where + ": cannot be decoded (" + FfmpegText(result) + ")");
        }
        if (got == 0) {
            return;
        }
        const AVRational base = _format->streams[_stream]->time_base;
        if (packet.pts == AV_NOPTS_VALUE) {
            Fail(where + ": has no start time");
        }
        if (packet.duration < 0) {
            Fail(where + ": ends before it starts");
        }
        if (packet.duration == 0) {
            Fail(where + ": has no end time");
        }
        SourceCue cue;
        cue.begin = av_rescale_q(packet.pts, base, kMicroseconds);
        cue.end = av_rescale_q(packet.pts + packet.duration, base, kMicroseconds);
        cue.number = number;
        cue.line = line;
        for (unsigned i = 0; i < decoded.subtitle.num_rects; ++i) {
            const AVSubtitleRect& rect = *decoded.subtitle.rects[i];
            if (rect.type != SUBTITLE_ASS || rect.ass == nullptr) {
                continue;
            }
            CueText text = ParseAssEvent(rect.ass, styles);
            if (cue.text.lines.empty()) {
                cue.text.place = text.place;
            }
            std::move(text.lines.begin(), text.lines.end(), std::back_inserter(cue.text.lines));
        }
        if (const std::optional<VerticalPlace> place = WebVttPlace(packet)) {
            cue.text.place = *place;
        }
        if (!IsBlank(cue.text)) {
            cues.push_back(std::move(cue));
        }
    }

    [[noreturn]] void Fail(const std::string& why) const {
        BOOST_THROW_EXCEPTION(SubtitleError("subtitle file '" + _name + "'", why));
    }

    std::filesystem::path _path;
    std::string _name;
    std::unique_ptr<AVFormatContext, InputCloser> _format;
    std::unique_ptr<AVCodecContext, DecoderFreer> _decoder;
    int _stream = -1;
};

}  // namespace

std::vector<SourceCue> ReadSubtitleFile(const std::filesystem::path& path, const std::string& charset) {
    return Reader(path, charset).Cues();
}

}  // namespace vantrel::subtitle
