// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

// Owning pointers to FFmpeg's objects, each freed with FFmpeg's own function. The types are only
// declared here, so that FFmpeg's headers stay inside the sources that use them.
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;
struct AVAudioFifo;
struct AVFilterGraph;

namespace vantrel::hosting::media {

struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct SwsContextDeleter {
    void operator()(SwsContext* context) const;
};
struct SwrContextDeleter {
    void operator()(SwrContext* context) const;
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const;
};
struct FilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const;
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsContextPtr = std::unique_ptr<SwsContext, SwsContextDeleter>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrContextDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;

/// A frame and a packet with their FFmpeg allocations made; throws std::bad_alloc when FFmpeg cannot.
FramePtr NewFrame();
PacketPtr NewPacket();

}  // namespace vantrel::hosting::media
