#pragma once
#include <cstdint>

#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// Pictures of the sequence, drawn on request by the host's sequence renderer.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    /// Draws the picture at `time` (host ticks, `ticksPerSecond` per second) as `width` × `height`
    /// pixels of 4 bytes each: blue, green, red, alpha (255 opaque). `topRow` is the top row of
    /// the picture; row y starts at topRow + y × rowBytes. rowBytes is at least width × 4 in
    /// magnitude and is negative for the host's bottom-up buffers. Every pixel must be written.
    virtual void Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                        std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes) = 0;
};

}  // namespace vantrel::hosting
