/*
 * Fills the host's output settings record from the current export parameters and estimates the
 * data rate. The record's own video and audio flags choose which fields are written; those of an
 * unselected stream keep their incoming values. Each selected stream gives an uncompressed byte
 * rate, and the sum becomes kilobits per second.
 */
#include "plugin/OutputSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "export/ChannelLayout.h"
#include "export/ParamIds.h"
#include "plugin/ParamCells.h"

namespace vantrel::plugin {

namespace {

constexpr std::int32_t kBytesPerPixel = 4;
constexpr double kBytesPerAudioSample = 4.0;

// Byte rates beyond this give more kilobits per second than the record can hold anyway; bounding them
// here keeps the sum and its scaling inside 64 bits.
constexpr double kByteRateBound = 1099511627776.0;  // 2^40

// A byte rate truncated toward zero, with NaN as 0 and anything larger bounded.
std::int64_t TruncatedByteRate(double rate) {
    // std::clamp would let NaN through, and converting NaN to an integer is undefined. Zero ticks
    // over a zero frame duration gives NaN; nonzero ticks over zero give infinity, which the clamp
    // handles.
    if (std::isnan(rate)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(rate, -kByteRateBound, kByteRateBound));
}

}  // namespace

OutputSettings::OutputSettings(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId)
    : _instance(instance), _exporterId(exporterId) {}

host_api::HostResult OutputSettings::Write(host_api::OutputSettingsRecord& record) const {
    const host_api::ExportParamSuite* suite = _instance.exportParamSuite;
    const bool video = record.exportVideo != 0;
    const bool audio = record.exportAudio != 0;
    // Tested before the first write, so a missing suite leaves the record untouched and still
    // reports success. Audio alone needs no time suite.
    if (suite == nullptr || (video && _instance.timeSuite == nullptr)) {
        return host_api::kResultOk;
    }
    const auto value = [&](const char* id) { return ReadParamValues(*suite, _exporterId, 0, id).value; };

    std::int64_t videoByteRate = 0;
    if (video) {
        record.width = value(exportjob::paramid::VideoWidth).intValue;
        record.height = value(exportjob::paramid::VideoHeight).intValue;
        record.frameDuration = value(exportjob::paramid::VideoFps).timeValue;
        const host_api::ValueCell aspect = value(exportjob::paramid::VideoAspect);
        record.pixelAspectNumerator = aspect.pair.first;
        record.pixelAspectDenominator = aspect.pair.second;
        record.fieldType = value(exportjob::paramid::VideoFieldType).intValue;

        host_api::HostTime ticksPerSecond = 0;
        _instance.timeSuite->getTicksPerSecond(&ticksPerSecond);
        // Single precision, as the summary shows the rate.
        const float frameRate = static_cast<float>(ticksPerSecond) / static_cast<float>(record.frameDuration);
        // Widened before multiplying, so the product is formed in 64 bits: 4 * 1080 * 2048 is
        // 8,847,360 bytes, or 212,336,640 per second at 24 frames.
        const std::int64_t bytesPerFrame =
            std::int64_t{kBytesPerPixel} * std::int64_t{record.height} * std::int64_t{record.width};
        videoByteRate = TruncatedByteRate(static_cast<float>(bytesPerFrame) * frameRate);
    }

    std::int64_t audioByteRate = 0;
    if (audio) {
        record.audioSampleRate = value(exportjob::paramid::AudioRatePerSecond).floatValue;
        record.audioSampleType = host_api::kAudioSampleTypeFloat32;
        record.audioChannelType = value(exportjob::paramid::AudioNumChannels).intValue;
        const std::int32_t channels = exportjob::ChannelCountOfChannelType(record.audioChannelType);
        audioByteRate = TruncatedByteRate(channels * (record.audioSampleRate * kBytesPerAudioSample));
    }

    // Multiplying first keeps precision: 212,336,640 bytes give 1,698,693. A negative sum is
    // raised to 0 below.
    const std::int64_t kilobitsPerSecond = (videoByteRate + audioByteRate) * 8 / 1000;
    record.dataRateKbps = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(kilobitsPerSecond, 0, std::numeric_limits<std::uint32_t>::max()));
    return host_api::kResultOk;
}

}  // namespace vantrel::plugin
