#pragma once
#include <array>
#include <cstdint>

#include "host/FrameSource.h"

namespace vantrel::hosting {

/// A generated picture: seven colour bars over the top two thirds, a grey ramp from black at the
/// left to white at the right below them, and a white square moving across the ramp once every
/// four seconds, so that frames differ over time. Opaque everywhere; 8 bits deep.
class TestPattern final : public FrameSource {
public:
    void Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width, std::int32_t height,
                std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth depth) override;

    /// The pixel at column x, row y from the top, as blue, green, red, alpha: what Render draws.
    static std::array<std::uint8_t, 4> Pixel(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                             host_api::HostTime time, host_api::HostTime ticksPerSecond);
};

}  // namespace vantrel::hosting
