#pragma once
#include <cstdint>
#include <string>

#include "mxf/MxfTrackFile.h"
#include "mxf/PcmTrackFileWriter.h"
#include "packaging/TrackInfo.h"

namespace vantrel::mxf {

/// The track-file writer's parameters for a sound track described by info (its duration as the expected one).
SoundTrackParameters ParametersOf(const packaging::SoundTrackInfo& info);

/// The sound track file of an export: one block of interleaved 24-bit samples per picture
/// frame, frame-wrapped in AS-DCP MXF of `info.standard` by src/mxf. Each WriteFrame call is one essence element
/// holding exactly the bytes given, at most one picture frame's worth (SamplesPerFrame of
/// SoundFraming.h x blockAlign); only the last may be shorter.
/// Failures raise vantrel::mxf::MxfError (a std::runtime_error) naming the file and the operation.
class PcmMxfFileWriter : public MxfTrackFile<mxf::PcmTrackFileWriter> {
public:
    /// Creates the file at `path` (converted to UTF-8). Raises when the file cannot be created or the
    /// edit rate, sampling rate (48000/1 or 96000/1), sample size (24) or block align (channelCount x 3)
    /// is one the format refuses, or a SMPTE file's channel count or language has no label.
    /// `info.channelFormat` is not read: Interop files carry no channel assignment label, SMPTE files
    /// channel configuration 4 with the labels of `info.channelCount` channels in `info.language`.
    PcmMxfFileWriter(const std::wstring& path, const packaging::SoundTrackInfo& info);

    /// Bytes of one whole frame: bitsPerSample / 8 x channelCount x samples per picture frame.
    std::uint32_t FrameCapacity() const;
};

}  // namespace vantrel::mxf
