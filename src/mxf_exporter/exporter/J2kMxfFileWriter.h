#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "mxf_exporter/exporter/MxfFileWriter.h"
#include "mxf_exporter/exporter/TrackInfo.h"
#include "mxf_exporter/exporter/Uuid.h"

namespace vantrel::mxf {
class J2kTrackFileWriter;
}

namespace vantrel::exporter {

/// The picture track file of an export: one JPEG 2000 codestream per frame, frame-wrapped
/// in Interop AS-DCP MXF by src/mxf. The descriptors' codestream fields come from the first frame.
/// Failures raise vantrel::mxf::MxfError (a std::runtime_error) naming the file and the operation.
class J2kMxfFileWriter : public MxfFileWriter {
public:
    /// Creates the file at `path` (converted to UTF-8) for a picture of `info.width` x `info.height`
    /// at `info.editRateNumerator` / `info.editRateDenominator` with `info.assetId` as its asset UUID.
    /// Raises when the file cannot be created or the edit rate or size is one the format refuses.
    J2kMxfFileWriter(const std::wstring& path, const PictureTrackInfo& info);
    /// Finishes the file when Finish was not called, swallowing any failure.
    ~J2kMxfFileWriter() override;

    /// Appends the codestream as the next frame; `frameNumber` is not used (frames go in call order).
    void WriteFrame(const std::uint8_t* bytes, std::int32_t frameNumber, std::uint32_t size) override;
    /// Writes the index, footer and final durations (the frames written); raises on failure.
    void Finish() override;
    std::uint32_t FramesWritten() const override;

private:
    std::unique_ptr<mxf::J2kTrackFileWriter> _writer;
    std::int64_t _editRateNumerator;
    std::int64_t _editRateDenominator;
    std::uint32_t _duration;
    Uuid _assetId;
    std::int32_t _height;
    std::int32_t _width;
    std::wstring _path;
    bool _finishCalled = false;
};

}  // namespace vantrel::exporter
