// SPDX-License-Identifier: MIT
#include "host/media/PictureFilter.h"

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "host/media/MediaError.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

namespace vantrel::hosting::media {
namespace {

struct InOutDeleter {
    void operator()(AVFilterInOut* list) const { avfilter_inout_free(&list); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

// One end of the chain as FFmpeg's parser links it: the pad of `filter` the description's `name` stands for.
InOutPtr End(const char* name, AVFilterContext* filter) {
    InOutPtr end(avfilter_inout_alloc());
    if (!end || !(end->name = av_strdup(name))) {
        throw std::bad_alloc();
    }
    end->filter_ctx = filter;
    end->pad_idx = 0;
    end->next = nullptr;
    return end;
}

}  // namespace

PictureFilter::PictureFilter(std::string chain, TimeBase streamBase, std::string source)
    : _chain(std::move(chain)), _streamBase(streamBase), _source(std::move(source)) {}

void PictureFilter::Build(const AVFrame& picture) {
    const auto fail = [this](const char* what, int code) {
        throw MediaError(std::string("cannot ") + what + " the filters " + _chain + " for the pictures of " + _source +
                         ": " + FfmpegErrorText(code));
    };
    _graph.reset(avfilter_graph_alloc());
    if (!_graph) {
        throw std::bad_alloc();
    }
    const AVRational aspect = picture.sample_aspect_ratio.num > 0 ? picture.sample_aspect_ratio : AVRational{1, 1};
    char arguments[160];
    std::snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%lld/%lld:pixel_aspect=%d/%d",
                  picture.width, picture.height, picture.format, static_cast<long long>(_streamBase.num),
                  static_cast<long long>(_streamBase.den), aspect.num, aspect.den);
    int result =
        avfilter_graph_create_filter(&_input, avfilter_get_by_name("buffer"), "in", arguments, nullptr, _graph.get());
    if (result >= 0) {
        result = avfilter_graph_create_filter(&_output, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                              _graph.get());
    }
    if (result < 0) {
        fail("set up", result);
    }
    // The chain's own input is the source's pad ("in"), its output the sink's ("out"); the parser
    // hands back what it leaves unlinked.
    InOutPtr sourceEnd = End("in", _input);
    InOutPtr sinkEnd = End("out", _output);
    AVFilterInOut* sources = sourceEnd.release();
    AVFilterInOut* sinks = sinkEnd.release();
    result = avfilter_graph_parse_ptr(_graph.get(), _chain.c_str(), &sinks, &sources, nullptr);
    sourceEnd.reset(sources);
    sinkEnd.reset(sinks);
    if (result < 0) {
        fail("read", result);
    }
    result = avfilter_graph_config(_graph.get(), nullptr);
    if (result < 0) {
        fail("set up", result);
    }
    _width = picture.width;
    _height = picture.height;
    _format = picture.format;
}

void PictureFilter::Send(AVFrame& picture) {
    if (_graph && (picture.width != _width || picture.height != _height || picture.format != _format)) {
        Drain();
    }
    if (!_graph) {
        Build(picture);
    }
    _timings.push_back({picture.pts, picture.pkt_duration});
    const int result = av_buffersrc_add_frame_flags(_input, &picture, 0);
    if (result < 0) {
        _timings.pop_back();
        throw MediaError("the filters " + _chain + " refuse a picture of " + _source + ": " + FfmpegErrorText(result));
    }
}

void PictureFilter::SendEnd() {
    if (!_graph) {
        return;
    }
    const int result = av_buffersrc_add_frame_flags(_input, nullptr, 0);
    if (result < 0) {
        throw MediaError("the filters " + _chain + " cannot end the pictures of " + _source + ": " +
                         FfmpegErrorText(result));
    }
}

bool PictureFilter::Receive(AVFrame& picture) {
    av_frame_unref(&picture);
    if (!_ready.empty()) {
        av_frame_move_ref(&picture, _ready.front().get());
        _ready.pop_front();
        return true;
    }
    if (!_graph) {
        return false;
    }
    const int result = av_buffersink_get_frame(_output, &picture);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        return false;
    }
    if (result < 0) {
        throw MediaError("the filters " + _chain + " fail on the pictures of " + _source + ": " +
                         FfmpegErrorText(result));
    }
    if (_timings.empty()) {
        throw MediaError("the filters " + _chain + " give more pictures of " + _source + " than they take");
    }
    picture.pts = _timings.front().pts;
    picture.pkt_duration = _timings.front().duration;
    _timings.pop_front();
    return true;
}

// Ends the chain and keeps what it still holds, for a new chain to follow it.
void PictureFilter::Drain() {
    SendEnd();
    std::deque<FramePtr> drained;
    for (FramePtr picture = NewFrame(); Receive(*picture); picture = NewFrame()) {
        drained.push_back(std::move(picture));
    }
    _ready = std::move(drained);
    _graph.reset();
    _timings.clear();
}

void PictureFilter::Restart() {
    _graph.reset();
    _timings.clear();
    _ready.clear();
}

}  // namespace vantrel::hosting::media
