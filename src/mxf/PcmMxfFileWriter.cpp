#include "mxf/PcmMxfFileWriter.h"

#include <stdexcept>

#include "base/Exception.h"
#include "base/WideText.h"

namespace vantrel::mxf {

SoundTrackParameters ParametersOf(const packaging::SoundTrackInfo& info) {
    SoundTrackParameters parameters;
    parameters.editRateNumerator = info.editRateNumerator;
    parameters.editRateDenominator = info.editRateDenominator;
    parameters.samplingRateNumerator = info.sampleRateNumerator;
    parameters.samplingRateDenominator = info.sampleRateDenominator;
    parameters.channelCount = info.channelCount;
    parameters.bitsPerSample = info.bitsPerSample;
    parameters.blockAlign = info.blockAlign;
    parameters.expectedDuration = info.duration;
    parameters.assetId = info.assetId;
    parameters.standard = info.standard;
    parameters.language = info.language;
    return parameters;
}

PcmMxfFileWriter::PcmMxfFileWriter(const std::wstring& path, const packaging::SoundTrackInfo& info)
    : MxfTrackFile(std::make_unique<mxf::PcmTrackFileWriter>(base::Utf8FromWide(path), ParametersOf(info))) {}

std::uint32_t PcmMxfFileWriter::FrameCapacity() const { return static_cast<std::uint32_t>(_file->FrameCapacity()); }

}  // namespace vantrel::mxf
