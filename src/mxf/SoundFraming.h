#pragma once
#include <cstdint>

namespace vantrel::mxf {

/// Sample frames in one sound frame: the samples of one picture frame, rounded up (2000 at 24 frames per second
/// and 48000 Hz, 1920 at 25). The one rule by which the audio pass cuts its blocks and the sound track file
/// sizes its frames.
constexpr std::int64_t SamplesPerFrame(std::int64_t sampleRateNumerator, std::int64_t sampleRateDenominator,
                                       std::int64_t editRateNumerator, std::int64_t editRateDenominator) {
    const std::int64_t numerator = sampleRateNumerator * editRateDenominator;
    const std::int64_t denominator = sampleRateDenominator * editRateNumerator;
    return (numerator + denominator - 1) / denominator;
}

}  // namespace vantrel::mxf
