#pragma once
#include <string>

#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfTrackFile.h"
#include "packaging/TrackInfo.h"

namespace vantrel::mxf {

/// The track-file writer's parameters for a picture track described by info (its duration as the expected one).
PictureTrackParameters ParametersOf(const packaging::PictureTrackInfo& info);

/// The picture track file of an export: one JPEG 2000 codestream per frame, frame-wrapped
/// in AS-DCP MXF of `info.standard` by src/mxf. The descriptors' codestream fields come from the first frame.
/// Failures raise vantrel::mxf::MxfError (a std::runtime_error) naming the file and the operation.
class J2kMxfFileWriter : public MxfTrackFile<mxf::J2kTrackFileWriter> {
public:
    /// Creates the file at `path` (converted to UTF-8) for a picture of `info.width` x `info.height`
    /// at `info.editRateNumerator` / `info.editRateDenominator` with `info.assetId` as its asset UUID.
    /// Raises when the file cannot be created or the edit rate or size is one the format refuses.
    /// `encryption`, when set, encrypts every frame (SMPTE files only).
    J2kMxfFileWriter(const std::wstring& path, const packaging::PictureTrackInfo& info,
                     const std::optional<TrackEncryption>& encryption = std::nullopt);
    /// Continues the file an interrupted export left at `path` after its whole frames `kept`
    /// (J2kTrackFileWriter::Recover); FramesWritten() starts at their number. `encryption`, when set,
    /// is the key the kept frames were encrypted with, and encrypts the next ones.
    J2kMxfFileWriter(const std::wstring& path, const packaging::PictureTrackInfo& info,
                     const mxf::RecoveredEssence& kept,
                     const std::optional<TrackEncryption>& encryption = std::nullopt);
};

}  // namespace vantrel::mxf
