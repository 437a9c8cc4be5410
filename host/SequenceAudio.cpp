#include "host/SequenceAudio.h"

#include <algorithm>
#include <limits>

#include "host/HostError.h"
#include "host/Pcm24.h"

namespace vantrel::hosting {
namespace {

constexpr std::int64_t kRate = AudioSource::kSampleRate;

// The sample frame that contains `time` (rounded down), split by whole seconds so that long times
// do not overflow.
std::int64_t SampleAt(host_api::HostTime time, host_api::HostTime ticksPerSecond) {
    host_api::HostTime seconds = time / ticksPerSecond;
    host_api::HostTime rest = time % ticksPerSecond;
    if (rest < 0) {
        --seconds;
        rest += ticksPerSecond;
    }
    return seconds * kRate + rest * kRate / ticksPerSecond;
}

// ceil(48000 × ticksPerFrame ÷ T) for positive arguments, clamped to the int32 range.
std::int32_t SamplesPerFrameRoundedUp(host_api::HostTime ticksPerFrame, host_api::HostTime ticksPerSecond) {
    const std::int64_t rest = ticksPerFrame % ticksPerSecond * kRate;
    const std::int64_t samples =
        ticksPerFrame / ticksPerSecond * kRate + rest / ticksPerSecond + (rest % ticksPerSecond != 0 ? 1 : 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(samples, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

SequenceAudio::SequenceAudio(const HostClock& clock, std::unique_ptr<AudioSource> source)
    : _clock(clock), _source(std::move(source)) {}

void SequenceAudio::SetAudioSource(std::unique_ptr<AudioSource> source) { _source = std::move(source); }

std::int32_t SequenceAudio::ChannelCount(std::int32_t channelType) {
    switch (channelType) {
        case host_api::kChannelTypeMono:
            return 1;
        case host_api::kChannelTypeStereo:
            return 2;
        case host_api::kChannelType51:
            return 6;
        case host_api::kChannelType71:
            return 8;
        default:
            return 0;
    }
}

host_api::HostResult SequenceAudio::MakeRenderer(host_api::ExporterId exporterId, host_api::HostTime startTime,
                                                 std::int32_t channelType, std::int32_t sampleType, float sampleRate,
                                                 host_api::RendererId& outRenderer) {
    const host_api::HostTime ticksPerSecond = _clock.TicksPerSecond();
    if (ChannelCount(channelType) == 0 || sampleType != host_api::kAudioSampleTypeFloat32 ||
        sampleRate != static_cast<float>(kRate) || ticksPerSecond <= 0) {
        return kResultHostError;
    }
    const std::int64_t firstSample = SampleAt(startTime, ticksPerSecond);
    _renderers.push_back(AudioRendererRecord{exporterId, startTime, channelType, sampleType, sampleRate, firstSample,
                                             firstSample, false});
    outRenderer = static_cast<host_api::RendererId>(_renderers.size());
    return host_api::kResultOk;
}

AudioRendererRecord* SequenceAudio::Live(host_api::RendererId renderer) {
    if (renderer == 0 || renderer > _renderers.size() || _renderers[renderer - 1].released) {
        return nullptr;
    }
    return &_renderers[renderer - 1];
}

host_api::HostResult SequenceAudio::ReleaseRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer) {
    AudioRendererRecord* record = Live(renderer);
    if (record == nullptr || record->exporterId != exporterId) {
        return kResultHostError;
    }
    record->released = true;
    return host_api::kResultOk;
}

std::size_t SequenceAudio::LiveRenderers() const {
    return static_cast<std::size_t>(std::count_if(_renderers.begin(), _renderers.end(),
                                                  [](const AudioRendererRecord& record) { return !record.released; }));
}

host_api::HostResult SequenceAudio::GetAudio(host_api::RendererId renderer, std::int32_t frames, float** channels,
                                             std::int32_t) {
    AudioRendererRecord* record = Live(renderer);
    if (record == nullptr || frames < 0) {
        return kResultHostError;
    }
    const std::int32_t channelCount = ChannelCount(record->channelType);
    if (frames > 0 && (channels == nullptr || std::any_of(channels, channels + channelCount,
                                                          [](const float* channel) { return channel == nullptr; }))) {
        return kResultHostError;
    }
    const std::optional<std::int32_t> scripted = _getAudioScript.Next();
    if (frames > 0) {
        _source->Read(record->nextSample, frames, channels, channelCount);
        record->nextSample += frames;
    }
    return scripted.value_or(host_api::kResultOk);
}

host_api::HostResult SequenceAudio::GetMaxBlockSize(host_api::RendererId renderer, host_api::HostTime ticksPerFrame,
                                                    std::int32_t& outFrames) {
    const host_api::HostTime ticksPerSecond = _clock.TicksPerSecond();
    if (Live(renderer) == nullptr) {
        return kResultHostError;
    }
    if (const auto scripted = _maxBlockScript.Next()) {
        outFrames = *scripted;
    } else if (_maxBlockSize) {
        outFrames = *_maxBlockSize;
    } else if (ticksPerFrame > 0 && ticksPerSecond > 0) {
        outFrames = SamplesPerFrameRoundedUp(ticksPerFrame, ticksPerSecond);
    } else {
        return kResultHostError;
    }
    return host_api::kResultOk;
}

host_api::HostResult SequenceAudio::ConvertToInterleaved24(float** channels, void* outBytes, std::int32_t channelCount,
                                                           std::int32_t frames) {
    if (const auto scripted = _convertScript.Next()) {
        return *scripted;
    }
    if (channelCount < 1 || frames < 0) {
        return kResultHostError;
    }
    if (frames > 0 &&
        (channels == nullptr || outBytes == nullptr ||
         std::any_of(channels, channels + channelCount, [](const float* channel) { return channel == nullptr; }))) {
        return kResultHostError;
    }
    InterleavePcm24(channels, channelCount, frames, static_cast<std::uint8_t*>(outBytes));
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
