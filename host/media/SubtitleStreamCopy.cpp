// SPDX-License-Identifier: MIT
#include "host/media/SubtitleStreamCopy.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

#include "host/media/FfmpegPointers.h"
#include "host/media/MediaError.h"

namespace vantrel::hosting::media {
namespace {

struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb != nullptr) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};

[[noreturn]] void Fail(const std::filesystem::path& input, const std::string& why) {
    BOOST_THROW_EXCEPTION(MediaError("subtitles of '" + input.string() + "'", why));
}

void Check(int result, const std::filesystem::path& input, const std::string& what) {
    if (result < 0) {
        Fail(input, what + " (" + FfmpegErrorText(result) + ")");
    }
}

}  // namespace

std::filesystem::path CopySubtitleStream(const std::filesystem::path& input, const std::filesystem::path& directory,
                                         const std::string& name, PlaybackSpeed speed) {
    AVFormatContext* opened = nullptr;
    Check(avformat_open_input(&opened, input.c_str(), nullptr, nullptr), input, "cannot be read");
    const FormatContextPtr source(opened);
    Check(avformat_find_stream_info(opened, nullptr), input, "cannot be read");
    const int index = av_find_best_stream(opened, AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
    if (index < 0) {
        Fail(input, "there are none: the input holds no subtitle stream");
    }
    const AVStream& stream = *opened->streams[index];
    const bool movText = stream.codecpar->codec_id == AV_CODEC_ID_MOV_TEXT;
    const std::filesystem::path output = directory / (name + (movText ? ".mp4" : ".mkv"));

    AVFormatContext* made = nullptr;
    Check(avformat_alloc_output_context2(&made, nullptr, movText ? "mp4" : "matroska", output.c_str()), input,
          "cannot be copied");
    const std::unique_ptr<AVFormatContext, OutputCloser> copy(made);
    AVStream* target = avformat_new_stream(made, nullptr);
    if (target == nullptr) {
        throw std::bad_alloc();
    }
    Check(avcodec_parameters_copy(target->codecpar, stream.codecpar), input, "cannot be copied");
    target->codecpar->codec_tag = 0;
    target->time_base = stream.time_base;
    Check(avio_open(&made->pb, output.c_str(), AVIO_FLAG_WRITE), input,
          "cannot be copied to '" + output.string() + "'");
    Check(avformat_write_header(made, nullptr), input, "cannot be copied");
    const PacketPtr packet = NewPacket();
    for (;;) {
        const int read = av_read_frame(opened, packet.get());
        if (read == AVERROR_EOF) {
            break;
        }
        Check(read, input, "cannot be read");
        if (packet->stream_index == index) {
            if (!speed.Normal()) {
                const std::int64_t end = packet->pts + packet->duration;
                packet->pts = av_rescale(packet->pts, speed.den, speed.num);
                packet->dts = packet->pts;
                packet->duration = av_rescale(end, speed.den, speed.num) - packet->pts;
            }
            av_packet_rescale_ts(packet.get(), stream.time_base, target->time_base);
            packet->stream_index = 0;
            packet->pos = -1;
            Check(av_interleaved_write_frame(made, packet.get()), input, "cannot be copied");
        }
        av_packet_unref(packet.get());
    }
    Check(av_write_trailer(made), input, "cannot be copied");
    return output;
}

}  // namespace vantrel::hosting::media
