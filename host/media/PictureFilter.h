// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "host/media/FfmpegPointers.h"
#include "host/media/MediaTime.h"

struct AVFilterContext;

namespace vantrel::hosting::media {

/// A chain of FFmpeg's video filters between the decoder and the scaler, each giving one picture
/// for each it takes (a deinterlacer that makes a frame of each frame, turns and flips). Pictures
/// come out in the order they went in, each with the timestamp and duration it went in with,
/// whatever the filters do to time. The decoder's pixel format goes in as it is: FFmpeg converts
/// only for a filter that cannot take it, keeping its depth. The chain is built for the first
/// picture and again when their size or format changes, after the pictures before are out.
class PictureFilter {
public:
    /// `chain`: FFmpeg's description of the filters, such as "bwdif=mode=send_frame,transpose=clock".
    /// `streamBase`: the time base of the pictures' timestamps. `source` names the input in errors.
    PictureFilter(std::string chain, TimeBase streamBase, std::string source);

    /// Gives the filters `picture`, which is left empty. Throws MediaError when they refuse it.
    void Send(AVFrame& picture);
    /// Tells the filters that no picture follows: those they hold come out.
    void SendEnd();
    /// The next filtered picture into `picture`; false when the filters need another picture first,
    /// or hold none after SendEnd.
    bool Receive(AVFrame& picture);
    /// Forgets every picture given (after a seek); the chain is built afresh for the next.
    void Restart();

private:
    struct Timing {
        std::int64_t pts;
        std::int64_t duration;
    };
    void Build(const AVFrame& picture);
    void Drain();

    std::string _chain;
    TimeBase _streamBase;
    std::string _source;
    FilterGraphPtr _graph;
    AVFilterContext* _input = nullptr;
    AVFilterContext* _output = nullptr;
    int _width = 0;
    int _height = 0;
    int _format = -1;
    std::deque<Timing> _timings;  // of the pictures in the filters, oldest first
    std::deque<FramePtr> _ready;  // filtered pictures of an earlier chain, not yet received
};

}  // namespace vantrel::hosting::media
