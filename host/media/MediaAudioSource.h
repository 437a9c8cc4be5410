// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/AudioSource.h"
#include "host/media/AudioSampleReader.h"

namespace vantrel::hosting::media {

/// The host's sound from a media file, for one channel count (see AudioSampleReader). Reads in
/// order continue the file; a read elsewhere seeks.
class MediaAudioSource final : public AudioSource {
public:
    /// Opens the file's sound for `channelCount` channels, played at `speed`; `endTolerance` samples
    /// may be missing at its end (see AudioSampleReader).
    MediaAudioSource(const std::filesystem::path& path, std::int32_t channelCount, std::int64_t endTolerance,
                     PlaybackSpeed speed = {});

    /// Throws MediaError when the sound cannot be had, std::invalid_argument for another channel
    /// count than the one opened for; Failure() then keeps the message.
    void Read(std::int64_t firstSample, std::int32_t frames, float* const* channels,
              std::int32_t channelCount) override;

    const AudioSampleReader& Reader() const { return _reader; }
    /// The sample frames delivered so far.
    std::int64_t SamplesRead() const { return _samplesRead; }
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    AudioSampleReader _reader;
    std::int32_t _channelCount;
    std::optional<std::int64_t> _nextSample;
    std::int64_t _samplesRead = 0;
    std::optional<std::string> _failure;
};

}  // namespace vantrel::hosting::media
