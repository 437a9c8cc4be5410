#pragma once
#include <cstdint>

#include "host/SampleDepth.h"
#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// Pictures of the sequence, drawn on request by the host's sequence renderer.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    /// The depth that holds this source's pictures without loss: Sixteen when they have more than
    /// 8 bits a component.
    virtual SampleDepth Depth() const { return SampleDepth::Eight; }

    /// Draws the picture at `time` (host ticks, `ticksPerSecond` per second) as `width` × `height`
    /// pixels of 4 samples each: blue, green, red, alpha (opaque at the largest value). A sample is
    /// a byte when `depth` is Eight and an unsigned 16-bit word (0 to 65535) when it is Sixteen,
    /// which it is only when Depth() is. `topRow` is the top row of the picture; row y starts at
    /// topRow + y × rowBytes. rowBytes is at least a row's pixels in magnitude, a whole number of
    /// samples, and is negative for the host's bottom-up buffers. Every pixel must be written.
    virtual void Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                        std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth depth) = 0;
};

}  // namespace vantrel::hosting
