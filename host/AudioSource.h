#pragma once
#include <cstdint>

namespace vantrel::hosting {

/// The sound of the sequence, at 48000 sample frames per second, read on request by the host's
/// sequence audio suite.
class AudioSource {
public:
    static constexpr std::int32_t kSampleRate = 48000;

    virtual ~AudioSource() = default;

    /// Writes `frames` samples of each of `channelCount` channels, sample frames
    /// firstSample, firstSample + 1, ... (0 is the start of the sequence; earlier ones may be asked
    /// for), into channels[c][0 .. frames - 1]. Channels are in the host's order for the
    /// channel type (stereo: left, right; 5.1: left, right, centre, LFE, left surround, right surround; 7.1 DS:
    /// left, right, centre, LFE, left and right side surround, left and right rear surround).
    virtual void Read(std::int64_t firstSample, std::int32_t frames, float* const* channels,
                      std::int32_t channelCount) = 0;
};

}  // namespace vantrel::hosting
