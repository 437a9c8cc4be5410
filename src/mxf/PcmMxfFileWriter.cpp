#include "mxf/PcmMxfFileWriter.h"

#include <stdexcept>

#include "base/Exception.h"
#include "mxf/SoundFraming.h"
#include "base/WideText.h"

namespace vantrel::mxf {

namespace {

mxf::SoundTrackParameters ParametersOf(const packaging::SoundTrackInfo& info) {
    mxf::SoundTrackParameters parameters;
    parameters.editRateNumerator = info.editRateNumerator;
    parameters.editRateDenominator = info.editRateDenominator;
    parameters.samplingRateNumerator = info.sampleRateNumerator;
    parameters.samplingRateDenominator = info.sampleRateDenominator;
    parameters.channelCount = info.channelCount;
    parameters.bitsPerSample = info.bitsPerSample;
    parameters.blockAlign = info.blockAlign;
    parameters.expectedDuration = info.duration;
    parameters.assetId = info.assetId;
    return parameters;
}

}  // namespace

PcmMxfFileWriter::PcmMxfFileWriter(const std::wstring& path, const packaging::SoundTrackInfo& info)
    : MxfTrackFile(std::make_unique<mxf::PcmTrackFileWriter>(base::Utf8FromWide(path), ParametersOf(info))) {
    // The audio pass cuts its blocks with SoundFraming's SamplesPerFrame; the MXF frame must hold
    // exactly that many sample frames (the sampling rate is a whole number of Hz here).
    const std::int64_t samples = SamplesPerFrame(info.sampleRateNumerator / info.sampleRateDenominator,
                                                 info.editRateNumerator, info.editRateDenominator);
    if (samples != _file->SamplesPerFrame()) {
        BOOST_THROW_EXCEPTION(std::logic_error("sound frame of " + std::to_string(_file->SamplesPerFrame()) +
                                               " sample frames in the MXF writer, " + std::to_string(samples) +
                                               " in the audio pass"));
    }
}

std::uint32_t PcmMxfFileWriter::FrameCapacity() const { return static_cast<std::uint32_t>(_file->FrameCapacity()); }

}  // namespace vantrel::mxf
