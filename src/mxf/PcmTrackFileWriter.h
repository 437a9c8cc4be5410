#pragma once
// Writer of AS-DCP sound track files: SMPTE 382M frame wrapping of wave audio (24-bit PCM) in
// OP-Atom (SMPTE 378M), with the MXF Interop labels or as SMPTE 429-2 and 429-3 have them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Standard.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/Environment.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

class TrackFileWriter;

struct SoundTrackParameters {
    std::int64_t editRateNumerator = 24;  ///< the picture frame rate: one of AllowedEditRates()
    std::int64_t editRateDenominator = 1;
    std::int64_t samplingRateNumerator = 48000;  ///< 48000/1 or 96000/1
    std::int64_t samplingRateDenominator = 1;
    std::int32_t channelCount = 0;      ///< at least 1
    std::int32_t bitsPerSample = 24;    ///< 24
    std::int32_t blockAlign = 0;        ///< channelCount x 3
    std::int64_t expectedDuration = 0;  ///< edit units, for the header reserved at creation only
    Uuid assetId{};
    base::Standard standard = base::Standard::Interop;  ///< whose labels and partitions the file has
    std::string language = {};  ///< RFC 5646 spoken language of a SMPTE file's channel labels; may be empty
    std::optional<TrackEncryption> encryption = {};  ///< set: every frame encrypted (SMPTE 429-6)
};

/// One sound track file. Each WriteFrame call becomes one frame-wrapped essence element holding
/// exactly the bytes given: one edit unit of interleaved little-endian 24-bit samples. Every frame
/// holds FrameCapacity() bytes but the last, which may be shorter. The wave audio descriptor carries
/// the edit rate as its SampleRate, the sampling rate as AudioSamplingRate, BlockAlign and
/// AvgBps = sampling rate x BlockAlign; the index is one constant-size segment. A SMPTE file names
/// its channels: channel configuration 4 of SMPTE 429-2 as the ChannelAssignment, and multichannel
/// audio labels (SMPTE 377-4) for the layout of its channel count (SoundfieldLayoutFor).
/// Memory: the writer keeps no frame.
class PcmTrackFileWriter {
public:
    /// `path` is UTF-8. Raises MxfArgumentError (operation "open") for an edit rate, sampling rate,
    /// sample size or block alignment the format does not allow, a SMPTE channel count without a
    /// layout (2, 6 and 8 have one) or a language that is not an RFC 5646 tag, base::FileError when the
    /// file cannot be created or written.
    PcmTrackFileWriter(std::string path, const SoundTrackParameters& parameters, WriterEnvironment environment = {});
    /// Closes the file; one that was not finished stays incomplete.
    ~PcmTrackFileWriter();
    PcmTrackFileWriter(const PcmTrackFileWriter&) = delete;
    PcmTrackFileWriter& operator=(const PcmTrackFileWriter&) = delete;

    /// Appends one edit unit of `size` bytes: a whole number of sample frames, at most
    /// FrameCapacity(). Raises MxfArgumentError for an empty, oversized or ragged frame,
    /// MxfStateError for a frame after a shorter one, after Finish or after a failure, and
    /// base::FileError when the write fails.
    void WriteFrame(const std::uint8_t* samples, std::size_t size);
    /// Has every frame written so far put on the disk; raises on failure.
    void Sync();
    /// Writes the index, footer and final durations, puts the file on the disk and closes it; raises
    /// on failure.
    void Finish();

    /// Sample frames in one edit unit: the sampling rate over the edit rate, rounded up.
    std::int64_t SamplesPerFrame() const noexcept { return _samplesPerFrame; }
    /// Bytes of one whole edit unit: SamplesPerFrame() x BlockAlign.
    std::size_t FrameCapacity() const noexcept { return _frameCapacity; }
    std::uint64_t FramesWritten() const noexcept;
    bool IsFinished() const noexcept;
    const std::string& Path() const noexcept;

private:
    std::unique_ptr<TrackFileWriter> _writer;
    std::int64_t _samplesPerFrame = 0;
    std::size_t _frameCapacity = 0;
    std::size_t _blockAlign = 0;
    bool _shortFrameWritten = false;
};

}  // namespace vantrel::mxf
