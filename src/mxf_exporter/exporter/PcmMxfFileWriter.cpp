#include "mxf_exporter/exporter/PcmMxfFileWriter.h"

#include <stdexcept>

#include "mxf/PcmTrackFileWriter.h"
#include "mxf_exporter/exporter/Exception.h"
#include "mxf_exporter/exporter/SoundFraming.h"
#include "mxf_exporter/exporter/WideText.h"

namespace vantrel::exporter {

namespace {

mxf::SoundTrackParameters ParametersOf(const SoundTrackInfo& info) {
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

PcmMxfFileWriter::PcmMxfFileWriter(const std::wstring& path, const SoundTrackInfo& info)
    : _writer(std::make_unique<mxf::PcmTrackFileWriter>(Utf8FromWide(path), ParametersOf(info))),
      _descriptor(info),
      _path(path) {
    // The audio pass cuts its blocks with SoundFraming's SamplesPerFrame; the MXF frame must hold
    // exactly that many sample frames (the sampling rate is a whole number of Hz here).
    const std::int64_t samples = SamplesPerFrame(info.sampleRateNumerator / info.sampleRateDenominator,
                                                 info.editRateNumerator, info.editRateDenominator);
    if (samples != _writer->SamplesPerFrame()) {
        BOOST_THROW_EXCEPTION(std::logic_error("sound frame of " + std::to_string(_writer->SamplesPerFrame()) +
                                               " sample frames in the MXF writer, " + std::to_string(samples) +
                                               " in the audio pass"));
    }
}

PcmMxfFileWriter::~PcmMxfFileWriter() {
    if (!_finishCalled) {
        try {
            _writer->Finish();
        } catch (...) {
            // A destructor must not throw; the error that unwound the export is the one reported.
        }
    }
}

void PcmMxfFileWriter::WriteFrame(const std::uint8_t* bytes, std::int32_t /*frameNumber*/, std::uint32_t size) {
    _writer->WriteFrame(bytes, size);
}

void PcmMxfFileWriter::Finish() {
    _finishCalled = true;
    _writer->Finish();
}

std::uint32_t PcmMxfFileWriter::FramesWritten() const { return static_cast<std::uint32_t>(_writer->FramesWritten()); }

std::uint32_t PcmMxfFileWriter::FrameCapacity() const { return static_cast<std::uint32_t>(_writer->FrameCapacity()); }

}  // namespace vantrel::exporter
