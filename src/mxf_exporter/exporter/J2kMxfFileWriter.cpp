#include "mxf_exporter/exporter/J2kMxfFileWriter.h"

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
    : MxfTrackFile(std::make_unique<mxf::J2kTrackFileWriter>(Utf8FromWide(path), ParametersOf(info))) {}

}  // namespace vantrel::exporter
