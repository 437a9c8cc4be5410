// SPDX-License-Identifier: MIT
#include "host/media/FrameTiming.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::hosting::media {

FrameTiming::FrameTiming(TimeBase streamBase, TimeBase frameRate)
    : _stream(streamBase), _frame(frameRate.num > 0 && frameRate.den > 0 ? TimeBase{frameRate.den, frameRate.num}
                                                                         : TimeBase{1, 0})
{
}

std::int64_t FrameTiming::LatestShown(std::int64_t time, TimeBase base) const
{
    const std::int64_t slack = std::min(RescaleDown(1, _stream, base) / 2, RescaleDown(1, {1, 1000}, base));
    return RescaleDown(time + slack, base, _stream);
}

std::int64_t FrameTiming::FrameNumber(std::int64_t pts) const { return FramesIn(pts); }

std::int64_t FrameTiming::FramesIn(std::int64_t length) const
{
    if (!HasRate()) {
        throw std::logic_error("frame numbers of a stream without a frame rate");
    }
    return Rescale(length, _stream, _frame);
}

}  // namespace vantrel::hosting::media
