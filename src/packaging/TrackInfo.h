#pragma once
#include <cstdint>
#include <string>

#include "base/Standard.h"
#include "base/Uuid.h"

namespace vantrel::packaging {

/// The picture track file as the video pass made it; all zero when the export has no video.
struct PictureTrackInfo {
    float aspectRatio;               // stored width / stored height
    std::int64_t editRateNumerator;  // reduced frame rate
    std::int64_t editRateDenominator;
    std::uint32_t duration;  // frames
    base::Uuid assetId;
    std::int32_t height;
    std::int32_t width;
    base::Standard standard = base::Standard::Interop;
};

/// The sound track file as the audio pass made it; all zero when the export has no audio.
struct SoundTrackInfo {
    std::int64_t editRateNumerator;  // the video frame rate
    std::int64_t editRateDenominator;
    std::int64_t sampleRateNumerator;  // Hz
    std::int64_t sampleRateDenominator;
    std::int32_t bitsPerSample;  // 24
    std::int32_t duration;       // edit units
    std::int32_t channelFormat;  // 0
    base::Uuid assetId;
    std::int32_t channelCount;
    std::int32_t blockAlign;  // channelCount * 3
    base::Standard standard = base::Standard::Interop;
    std::string language = {};  // RFC 5646 audio language; empty when not known
};

}  // namespace vantrel::packaging
