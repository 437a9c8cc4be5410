#include "mxf_exporter/exporter/J2kMxfFileWriter.h"

#include "mxf/J2kTrackFileWriter.h"
#include "mxf_exporter/exporter/WideText.h"

namespace vantrel::exporter {

namespace {

mxf::PictureTrackParameters ParametersOf(const PictureTrackInfo& info) {
    mxf::PictureTrackParameters parameters;
    parameters.editRateNumerator = info.editRateNumerator;
    parameters.editRateDenominator = info.editRateDenominator;
    parameters.storedWidth = info.width;
    parameters.storedHeight = info.height;
    parameters.expectedDuration = info.duration;
    parameters.assetId = info.assetId;
    return parameters;
}

}  // namespace

J2kMxfFileWriter::J2kMxfFileWriter(const std::wstring& path, const PictureTrackInfo& info)
    : _writer(std::make_unique<mxf::J2kTrackFileWriter>(Utf8FromWide(path), ParametersOf(info))),
      _editRateNumerator(info.editRateNumerator),
      _editRateDenominator(info.editRateDenominator),
      _duration(info.duration),
      _assetId(info.assetId),
      _height(info.height),
      _width(info.width),
      _path(path) {}

J2kMxfFileWriter::~J2kMxfFileWriter() {
    if (!_finishCalled) {
        try {
            _writer->Finish();
        } catch (...) {
            // A destructor must not throw; the error that unwound the export is the one reported.
        }
    }
}

void J2kMxfFileWriter::WriteFrame(const std::uint8_t* bytes, std::int32_t /*frameNumber*/, std::uint32_t size) {
    _writer->WriteFrame(bytes, size);
}

void J2kMxfFileWriter::Finish() {
    _finishCalled = true;
    _writer->Finish();
}

std::uint32_t J2kMxfFileWriter::FramesWritten() const { return static_cast<std::uint32_t>(_writer->FramesWritten()); }

}  // namespace vantrel::exporter
