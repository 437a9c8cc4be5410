#pragma once
#include <cstdint>

namespace vantrel::mxf {

// Sample frames in one sound frame: the samples of one picture frame, rounded up.
// 2000 at 24 frames per second and 48000 Hz, 1920 at 25.
constexpr std::int64_t SamplesPerFrame(std::int64_t sampleRate, std::int64_t editRateNumerator,
                                       std::int64_t editRateDenominator) {
    return (sampleRate * editRateDenominator + editRateNumerator - 1) / editRateNumerator;
}

}  // namespace vantrel::mxf
