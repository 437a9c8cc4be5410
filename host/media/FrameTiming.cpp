// SPDX-License-Identifier: MIT
#include "host/media/FrameTiming.h"

#include <stdexcept>

namespace vantrel::hosting::media {

FrameTiming::FrameTiming(TimeBase streamBase, TimeBase frameRate)
    : _stream(streamBase),
      _frame(frameRate.num > 0 && frameRate.den > 0 ? TimeBase{frameRate.den, frameRate.num} : TimeBase{1, 0}) {}

bool FrameTiming::HasBegun(std::int64_t pts, std::int64_t time, TimeBase base) const {
    if (!HasRate()) {
        // Half a unit, or a millisecond where that is less; added exactly, for an allowance
        // rounded to `base` first would vanish with coarse host ticks.
        const bool millisecond = 1000 * _stream.num > 2 * _stream.den;
        const TimeBase allowance = millisecond ? TimeBase{1, 1000} : TimeBase{_stream.num, 2 * _stream.den};
        return RescaleSumDown(time, base, 1, allowance, _stream) >= pts;
    }
    const std::int64_t frame = FrameNumber(pts);
    const std::int64_t grid = Rescale(frame, _frame, _stream);
    if (pts - grid <= 1 && grid - pts <= 1) {
        return RescaleDown(time, base, _frame) >= frame;  // frame / rate <= time
    }
    return RescaleDown(time, base, _stream) >= pts;
}

std::int64_t FrameTiming::FrameNumber(std::int64_t pts) const { return FramesIn(pts); }

std::int64_t FrameTiming::FramesIn(std::int64_t length) const {
    if (!HasRate()) {
        throw std::logic_error("frame numbers of a stream without a frame rate");
    }
    return Rescale(length, _stream, _frame);
}

}  // namespace vantrel::hosting::media
