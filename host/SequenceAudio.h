#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/AudioSource.h"
#include "host/CallScript.h"
#include "host/HostClock.h"
#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// An audio renderer the plug-in made, and where it has got to.
struct AudioRendererRecord {
    host_api::ExporterId exporterId;
    host_api::HostTime startTime;
    std::int32_t channelType;
    std::int32_t sampleType;
    float sampleRate;
    std::int64_t firstSample;  // the start time in sample frames, rounded down
    std::int64_t nextSample;   // where the next get-audio continues
    bool released;
};

/// The sequence audio suite over an AudioSource, and the audio suite's 24-bit conversion
/// (see Pcm24.h). Renderers take 48000 Hz and channel types 1, 2, 3 and 71 (1, 2, 6 and 8 channels).
/// Largest block: ceil(48000 × ticks per frame ÷ T) unless set or scripted. Get-audio and the
/// conversion answer 0 unless scripted otherwise for a call index.
class SequenceAudio {
public:
    SequenceAudio(const HostClock& clock, std::unique_ptr<AudioSource> source);

    void SetAudioSource(std::unique_ptr<AudioSource> source);
    AudioSource& Source() { return *_source; }

    /// The largest block every call reports; no value: the one frame's worth above.
    void SetMaxBlockSize(std::optional<std::int32_t> frames) { _maxBlockSize = frames; }
    /// The largest block that call `callIndex` of the operation reports (0 or negative allowed).
    void ScriptMaxBlockSize(std::size_t callIndex, std::int32_t frames) { _maxBlockScript.Set(callIndex, frames); }
    /// Get-audio call `callIndex` answers `result`; it still delivers and advances.
    void ScriptGetAudioResult(std::size_t callIndex, host_api::HostResult result) {
        _getAudioScript.Set(callIndex, result);
    }
    /// Conversion call `callIndex` answers `result` and writes nothing.
    void ScriptConvertResult(std::size_t callIndex, host_api::HostResult result) {
        _convertScript.Set(callIndex, result);
    }

    /// The channel count of a channel-type code; 0 for an unknown code.
    static std::int32_t ChannelCount(std::int32_t channelType);

    // The suites' operations; unknown renderers and unusable arguments are refused.
    [[nodiscard]] host_api::HostResult MakeRenderer(host_api::ExporterId exporterId, host_api::HostTime startTime,
                                                    std::int32_t channelType, std::int32_t sampleType, float sampleRate,
                                                    host_api::RendererId& outRenderer);
    [[nodiscard]] host_api::HostResult ReleaseRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer);
    /// The renderer's next `frames` sample frames into one float array per channel.
    [[nodiscard]] host_api::HostResult GetAudio(host_api::RendererId renderer, std::int32_t frames, float** channels,
                                                std::int32_t flags);
    [[nodiscard]] host_api::HostResult GetMaxBlockSize(host_api::RendererId renderer, host_api::HostTime ticksPerFrame,
                                                       std::int32_t& outFrames);
    [[nodiscard]] host_api::HostResult ConvertToInterleaved24(float** channels, void* outBytes,
                                                              std::int32_t channelCount, std::int32_t frames);

    /// Renderers by identifier - 1.
    const std::vector<AudioRendererRecord>& Renderers() const { return _renderers; }
    std::size_t LiveRenderers() const;

private:
    AudioRendererRecord* Live(host_api::RendererId renderer);

    const HostClock& _clock;
    std::unique_ptr<AudioSource> _source;
    std::optional<std::int32_t> _maxBlockSize;
    CallScript _maxBlockScript;
    CallScript _getAudioScript;
    CallScript _convertScript;
    std::vector<AudioRendererRecord> _renderers;
};

}  // namespace vantrel::hosting
