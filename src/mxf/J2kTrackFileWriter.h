#pragma once
// Writer of AS-DCP picture track files: SMPTE 429-4 frame wrapping of JPEG 2000 codestreams in
// OP-Atom (SMPTE 378M), with the MXF Interop labels or as SMPTE 429-3 has them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Standard.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/Environment.h"
#include "mxf/EssenceRecovery.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

class TrackFileWriter;

struct PictureTrackParameters {
    std::int64_t editRateNumerator = 24;  ///< one of AllowedEditRates(), reduced or not
    std::int64_t editRateDenominator = 1;
    std::int64_t storedWidth = 0;       ///< 1 to 4096; the codestream's SIZ must describe the same size
    std::int64_t storedHeight = 0;      ///< 1 to 2160
    std::int64_t expectedDuration = 0;  ///< frames, for the header reserved at creation only
    Uuid assetId{};                     ///< the source package's UMID material number, the file's asset UUID
    base::Standard standard = base::Standard::Interop;  ///< whose labels and partitions the file has
    std::optional<TrackEncryption> encryption = {};     ///< set: every frame encrypted (SMPTE 429-6)
};

/// One picture track file. Construction creates the file (state Ready); WriteFrame appends one
/// codestream per call, in call order (Running); Finish completes it (Finished). The descriptors'
/// codestream fields (SIZ, COD, QCD) are taken from the first frame's main header. Rsize and the
/// coding label say 2K when the picture is at most 2048 x 1080, else 4K.
/// Memory: the writer keeps no frame, only 8 bytes of index per frame.
class J2kTrackFileWriter {
public:
    /// `path` is UTF-8. Raises MxfArgumentError (operation "open") for an edit rate or a size the
    /// format does not allow, base::FileError when the file cannot be created or written.
    J2kTrackFileWriter(std::string path, const PictureTrackParameters& parameters, WriterEnvironment environment = {});
    /// Continues the file an interrupted writer left at `path` after its frames `kept` (as Recover
    /// found them): the descriptors take the first of them, the next frame follows the last. With
    /// `parameters.encryption` the next frames are encrypted with its key under the context id the
    /// kept frames name (a new one when none is kept), their sequence numbers following them. Raises
    /// as the first constructor does, and MxfArgumentError when the file is not laid out as this writer
    /// lays it out or, encrypted, its first frame is not an encrypted triplet, MxfError when its first
    /// frame would not fit the header.
    J2kTrackFileWriter(std::string path, const PictureTrackParameters& parameters, const RecoveredEssence& kept,
                       WriterEnvironment environment = {});
    /// Closes the file; one that was not finished stays incomplete.
    ~J2kTrackFileWriter();
    J2kTrackFileWriter(const J2kTrackFileWriter&) = delete;
    J2kTrackFileWriter& operator=(const J2kTrackFileWriter&) = delete;

    /// Appends one complete codestream (SOC to EOC) of `size` bytes. Raises MxfArgumentError for an
    /// empty frame or a first frame whose main header cannot be read, has another size or would not
    /// fit the 16384-byte header (nothing is written then), base::FileError when the write fails, MxfStateError after
    /// Finish or a failure.
    void WriteFrame(const std::uint8_t* codestream, std::size_t size);
    /// Has every frame written so far put on the disk; raises on failure.
    void Sync();
    /// Writes the index, footer and final durations, puts the file on the disk and closes it; raises
    /// on failure.
    void Finish();

    /// The whole frames of the picture track file an interrupted writer left at `path` (UTF-8), up to
    /// the first that is not: essence elements whose values are whole codestreams (SOC to EOC, every
    /// marker segment and tile-part within its length, the TLM's lengths those of the tile-parts) of
    /// the picture size of `parameters`. With `parameters.encryption`, encrypted triplets that name the
    /// header's context id, whose integrity packs verify for `parameters.assetId` and their place in
    /// the file, and that decrypt with its key to such codestreams; firstFrame and lastFrame are then
    /// the decrypted codestreams. Raises base::FileError when the file cannot be read and
    /// MxfFormatError when it is not a track file.
    static RecoveredEssence Recover(const std::string& path, const PictureTrackParameters& parameters);

    std::uint64_t FramesWritten() const noexcept;
    bool IsFinished() const noexcept;
    const std::string& Path() const noexcept;

private:
    // Fills the descriptors' codestream fields from the first frame's main header; raises, changing
    // nothing, when it is not a codestream of the track's size or would not fit the header.
    void TakeDescriptorsFrom(const std::uint8_t* codestream, std::size_t size, const std::string& frame);

    std::unique_ptr<TrackFileWriter> _writer;
};

}  // namespace vantrel::mxf
