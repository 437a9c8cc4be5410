#include "host/ToneSource.h"

#include <cmath>
#include <numbers>

#include "host/Pcm24.h"

namespace vantrel::hosting {

std::int32_t ToneSource::Frequency(std::int32_t channel) { return 300 + 200 * channel; }

float ToneSource::Sample(std::int32_t channel, std::int64_t index) {
    // Every frequency is a whole number of hertz, so the phase repeats each second: reducing the
    // index to one second keeps the argument small and exact.
    const std::int64_t inSecond = ((index % kSampleRate) + kSampleRate) % kSampleRate;
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(Frequency(channel) * inSecond) / kSampleRate;
    return static_cast<float>(0.5 * std::sin(phase));
}

void ToneSource::Read(std::int64_t firstSample, std::int32_t frames, float* const* channels,
                      std::int32_t channelCount) {
    for (std::int32_t c = 0; c < channelCount; ++c) {
        for (std::int32_t i = 0; i < frames; ++i) {
            channels[c][i] = Sample(c, firstSample + i);
        }
    }
}

std::vector<std::uint8_t> ToneSource::ExpectedPcm24(std::int64_t firstSample, std::int32_t frames,
                                                    std::int32_t channelCount) {
    const auto count = static_cast<std::size_t>(channelCount);
    std::vector<std::vector<float>> samples(count, std::vector<float>(static_cast<std::size_t>(frames)));
    std::vector<float*> channels;
    for (auto& channel : samples) {
        channels.push_back(channel.data());
    }
    ToneSource().Read(firstSample, frames, channels.data(), channelCount);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * count * 3);
    InterleavePcm24(channels.data(), channelCount, frames, bytes.data());
    return bytes;
}

}  // namespace vantrel::hosting
