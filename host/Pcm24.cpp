#include "host/Pcm24.h"

#include <cmath>

namespace vantrel::hosting {

std::int32_t Pcm24FromFloat(float sample) {
    if (std::isnan(sample)) {
        return 0;
    }
    const double clipped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(sample)));
    return static_cast<std::int32_t>(std::lround(clipped * 8388607.0));
}

void InterleavePcm24(const float* const* channels, std::int32_t channelCount, std::int32_t frames, std::uint8_t* out) {
    for (std::int32_t i = 0; i < frames; ++i) {
        for (std::int32_t c = 0; c < channelCount; ++c) {
            const auto value = static_cast<std::uint32_t>(Pcm24FromFloat(channels[c][i]));
            *out++ = static_cast<std::uint8_t>(value);
            *out++ = static_cast<std::uint8_t>(value >> 8);
            *out++ = static_cast<std::uint8_t>(value >> 16);
        }
    }
}

}  // namespace vantrel::hosting
