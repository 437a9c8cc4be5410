// SPDX-License-Identifier: MIT
#include "host/media/MediaAudioSource.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace vantrel::hosting::media {

MediaAudioSource::MediaAudioSource(const std::filesystem::path& path, std::int32_t channelCount,
                                   std::int64_t endTolerance, PlaybackSpeed speed)
    : _reader(path, channelCount, endTolerance, speed), _channelCount(channelCount) {}

void MediaAudioSource::Read(std::int64_t firstSample, std::int32_t frames, float* const* channels,
                            std::int32_t channelCount) {
    try {
        if (channelCount != _channelCount) {
            throw std::invalid_argument("the sound was opened for " + std::to_string(_channelCount) +
                                        " channels, and " + std::to_string(channelCount) + " were asked for");
        }
        if (_nextSample != firstSample) {
            _reader.Start(firstSample, {1, AudioSampleReader::kSampleRate});
        }
        _reader.Read(channels, frames);
        _nextSample = firstSample + frames;
        _samplesRead += frames;
    } catch (const std::exception& error) {
        _failure = error.what();
        _nextSample.reset();
        throw;
    }
}

}  // namespace vantrel::hosting::media
