#pragma once
#include <cstdint>

#include "base/Stream.h"

namespace vantrel::j2k {

struct EncoderSettings {
    std::int32_t width;
    std::int32_t height;
    std::int64_t pixelAspectNumerator;
    std::int64_t pixelAspectDenominator;
    std::int32_t quality;  // snr: 45, 48, ... 66
    std::int32_t bitRate;  // Mbit/s
    bool halveBudget;
    bool reservedFlag1;
    bool reservedFlag2;
    std::int64_t frameRateNumerator;
    std::int64_t frameRateDenominator;
    std::int32_t frameCount;
};
static_assert(sizeof(EncoderSettings) == 64);

/// Compresses one frame of 16-bit samples (four per pixel, rows top to bottom) into one codestream.
class FrameEncoder {
public:
    // Appends exactly one codestream to output. size is width * height * 8 bytes.
    virtual void Encode(const std::uint16_t* samples, std::uint64_t size, base::Stream* output) = 0;
    // Encode in two steps, so that the samples can be reused as soon as the encoder has taken them: Load takes a
    // frame's samples as Encode reads them and no longer needs them once it returns; EncodeLoaded then appends
    // that frame's codestream to output, as Encode would have.
    virtual void Load(const std::uint16_t* samples, std::uint64_t size) = 0;
    virtual void EncodeLoaded(base::Stream* output) = 0;
    virtual ~FrameEncoder() = default;
};

}  // namespace vantrel::j2k
