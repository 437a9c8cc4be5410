#include "mxf/J2kMxfFileWriter.h"

#include "base/WideText.h"

namespace vantrel::mxf {

PictureTrackParameters ParametersOf(const packaging::PictureTrackInfo& info) {
    PictureTrackParameters parameters;
    parameters.editRateNumerator = info.editRateNumerator;
    parameters.editRateDenominator = info.editRateDenominator;
    parameters.storedWidth = info.width;
    parameters.storedHeight = info.height;
    parameters.expectedDuration = info.duration;
    parameters.assetId = info.assetId;
    parameters.standard = info.standard;
    return parameters;
}

namespace {

PictureTrackParameters Encrypted(PictureTrackParameters parameters, const std::optional<TrackEncryption>& encryption) {
    parameters.encryption = encryption;
    return parameters;
}

}  // namespace

J2kMxfFileWriter::J2kMxfFileWriter(const std::wstring& path, const packaging::PictureTrackInfo& info,
                                   const std::optional<TrackEncryption>& encryption)
    : MxfTrackFile(std::make_unique<mxf::J2kTrackFileWriter>(base::Utf8FromWide(path),
                                                             Encrypted(ParametersOf(info), encryption))) {}

J2kMxfFileWriter::J2kMxfFileWriter(const std::wstring& path, const packaging::PictureTrackInfo& info,
                                   const mxf::RecoveredEssence& kept, const std::optional<TrackEncryption>& encryption)
    : MxfTrackFile(std::make_unique<mxf::J2kTrackFileWriter>(base::Utf8FromWide(path),
                                                             Encrypted(ParametersOf(info), encryption), kept)) {}

}  // namespace vantrel::mxf
