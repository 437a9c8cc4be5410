#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "mxf_exporter/exporter/MxfFileWriter.h"
#include "mxf_exporter/exporter/TrackInfo.h"

namespace vantrel::mxf {
class PcmTrackFileWriter;
}

namespace vantrel::exporter {

/// The sound track file of an export: one block of interleaved 24-bit samples per picture
/// frame, frame-wrapped in Interop AS-DCP MXF by src/mxf. Each WriteFrame call is one essence element
/// holding exactly the bytes given, at most one picture frame's worth (SamplesPerFrame of
/// SoundFraming.h x blockAlign); only the last may be shorter.
/// Failures raise vantrel::mxf::MxfError (a std::runtime_error) naming the file and the operation.
class PcmMxfFileWriter : public MxfFileWriter {
public:
    /// Creates the file at `path` (converted to UTF-8). Raises when the file cannot be created or the
    /// edit rate, sampling rate (48000/1 or 96000/1), sample size (24) or block align (channelCount x 3)
    /// is one the format refuses. `info.channelFormat` is not written: Interop files carry no channel
    /// assignment label.
    PcmMxfFileWriter(const std::wstring& path, const SoundTrackInfo& info);
    /// Finishes the file when Finish was not called, swallowing any failure.
    ~PcmMxfFileWriter() override;

    /// Appends the samples as the next frame; `frameNumber` is not used (frames go in call order).
    void WriteFrame(const std::uint8_t* bytes, std::int32_t frameNumber, std::uint32_t size) override;
    /// Writes the index, footer and final durations (the frames written); raises on failure.
    void Finish() override;
    std::uint32_t FramesWritten() const override;

    /// Bytes of one whole frame: bitsPerSample / 8 x channelCount x samples per picture frame.
    std::uint32_t FrameCapacity() const;

private:
    std::unique_ptr<mxf::PcmTrackFileWriter> _writer;
    SoundTrackInfo _descriptor;
    std::wstring _path;
    bool _finishCalled = false;
};

}  // namespace vantrel::exporter
