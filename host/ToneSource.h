#pragma once
#include <cstdint>
#include <vector>

#include "host/AudioSource.h"

namespace vantrel::hosting {

/// A sine of amplitude 0.5 per channel, each channel at its own frequency, so that channel order
/// and continuity can be checked exactly.
class ToneSource final : public AudioSource {
public:
    /// 300 Hz + 200 Hz × channel: 300, 500, 700, 900, 1100, 1300 Hz (and 1500, 1700 Hz for 7.1).
    static std::int32_t Frequency(std::int32_t channel);
    /// Sample `index` of `channel`, as Read delivers it.
    static float Sample(std::int32_t channel, std::int64_t index);
    /// What the audio suite's 24-bit conversion makes of sample frames firstSample to
    /// firstSample + frames - 1: interleaved, 3 bytes per sample, least significant first.
    static std::vector<std::uint8_t> ExpectedPcm24(std::int64_t firstSample, std::int32_t frames,
                                                   std::int32_t channelCount);

    void Read(std::int64_t firstSample, std::int32_t frames, float* const* channels,
              std::int32_t channelCount) override;
};

}  // namespace vantrel::hosting
