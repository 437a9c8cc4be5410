#pragma once
// The layout of an AS-DCP OP-Atom track file (SMPTE 377M, 378M; SMPTE 429-3 and asdcplib's Interop form):
//   byte 0      header partition pack, Primer, header metadata, KLV fill, 16384 bytes in all
//   byte 16384  SMPTE only: a body partition pack, the essence's own partition
//   then        the essence elements, one KLV per frame, back to back
//   then        SMPTE timed text only: each font in a generic stream partition of its own
//   footer      footer partition pack, index table segment(s)
//   end         random index pack
// The header is reserved (written with what is known) when the file is created and rewritten by
// Finish with the final durations and the footer's position. The standard is the header metadata's.
// A file an interrupted writer left is continued after its last whole frame, its header reserved anew.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/OutputFile.h"
#include "crypto/EssenceCipher.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/Environment.h"
#include "mxf/EssenceRecovery.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/Index.h"
#include "mxf/Partition.h"
#include "mxf/Rip.h"

namespace vantrel::mxf {

/// What encrypts a track file's frames: the encryptor of its content key and the context id its
/// header names.
struct FrameEncryption {
    std::unique_ptr<crypto::EssenceEncryptor> encryptor;
    Uuid contextId{};
};

/// Nothing when `encryption` is not set; otherwise marks `header` encrypted under a new context id
/// (HeaderMetadata::Encrypt) and returns the encryption of the file with asset id `assetId`. Raises
/// MxfArgumentError for an Interop file, which we never encrypt.
std::optional<FrameEncryption> PrepareEncryption(const std::string& path, HeaderMetadata& header,
                                                 const std::optional<TrackEncryption>& encryption, const Uuid& assetId,
                                                 const UuidSource& newUuid);
/// As above, under the context id `contextId`: the one the frames of a file being continued name.
FrameEncryption PrepareEncryption(const std::string& path, HeaderMetadata& header, const TrackEncryption& encryption,
                                  const Uuid& assetId, const Uuid& contextId, const UuidSource& newUuid);

class TrackFileWriter {
public:
    /// Bytes the header partition takes; the essence, or the body partition that holds it, starts here.
    static constexpr std::uint64_t kHeaderSize = 16384;

    enum class State {
        Ready,     ///< file created, header reserved, no frame yet
        Running,   ///< at least one frame written
        Finished,  ///< footer written, header rewritten, file closed
        Failed,    ///< a write, seek or close failed: the file is abandoned
    };

    /// Creates the file, reserves the header and opens the essence's partition. `header` is complete
    /// but for durations; its descriptors may still change until Finish, which writes the header
    /// anew. `index` is empty.
    /// Raises base::FileError when the file cannot be created or written, MxfError when the header
    /// metadata does not fit the 16384 bytes.
    TrackFileWriter(std::string path, HeaderMetadata header, IndexTable index, UuidSource newUuid);
    /// Continues the file an interrupted writer left at `path`, whose whole frames are `kept`: what
    /// follows them is cut off, the header is reserved anew from `header` and the frames are indexed,
    /// so that the next element follows the last of them (state Running, or Ready when there is none).
    /// `encryption`, set when the kept frames are encrypted, encrypts the next ones as EncryptFrames
    /// does, their sequence numbers following the kept frames'.
    /// Raises MxfArgumentError when the essence does not start where this layout puts it, and as the
    /// first constructor does.
    TrackFileWriter(std::string path, HeaderMetadata header, IndexTable index, UuidSource newUuid,
                    const RecoveredEssence& kept, std::optional<FrameEncryption> encryption);
    /// Closes the file without finishing it.
    ~TrackFileWriter();
    TrackFileWriter(const TrackFileWriter&) = delete;
    TrackFileWriter& operator=(const TrackFileWriter&) = delete;

    HeaderMetadata& Header() noexcept { return _header; }

    /// Bytes of the header partition pack, Primer and header sets as Header() now stands; they
    /// must leave room for a fill (20 bytes) within kHeaderSize.
    std::size_t HeaderMetadataSize() const;
    bool HeaderFits() const { return HeaderMetadataSize() + 20 <= kHeaderSize; }

    /// Raises MxfStateError unless a frame may be written now (Ready or Running).
    void EnsureWritable(const char* operation) const;

    /// Encrypts every frame from now on (SMPTE 429-6): each becomes an encrypted triplet naming the
    /// context id of PrepareEncryption, which made the header. Raises MxfStateError once a frame is written.
    void EncryptFrames(FrameEncryption encryption);

    /// Appends one essence element holding exactly `size` bytes (an encrypted triplet of them when
    /// the frames are encrypted) and indexes it.
    void WriteElement(const std::uint8_t* data, std::size_t size);

    /// Appends a generic stream partition (SMPTE 410M, as SMPTE 429-5 carries a timed-text file's
    /// fonts) whose one element holds `size` bytes, after the essence; `streamId` is its BodySID.
    /// Encrypted, the element is a triplet numbered after the frames and the streams before it.
    void WriteGenericStream(std::uint32_t streamId, const std::uint8_t* data, std::size_t size);
    /// The duration the header states from now on, instead of the frames written: a timed-text
    /// file holds one document that plays for the whole reel.
    void StateDuration(std::int64_t duration) { _statedDuration = duration; }
    /// Has every frame written so far put on the disk. Raises on failure, after which the state is Failed.
    void Sync();

    /// Writes the footer, the index and the RIP, rewrites the header with every duration set to the
    /// frames written, puts the file on the disk and closes it. Raises on any failure, after which the
    /// state is Failed.
    void Finish();

    std::uint64_t FramesWritten() const noexcept { return _framesWritten; }
    State CurrentState() const noexcept { return _state; }
    const std::string& Path() const noexcept { return _path; }

private:
    /// Writes the reserved header and the essence's partition pack at the file's start.
    void ReserveHeader();
    /// The header partition's BodySID: 1 when the essence is in it, 0 when a body partition holds it.
    std::uint32_t HeaderBodySid() const;
    ByteWriter HeaderWithoutFill(const UlEntry& packKey, std::uint64_t footerPosition, Primer& primer) const;
    std::vector<std::uint8_t> HeaderBytes(const UlEntry& packKey, std::uint64_t footerPosition, Primer& primer) const;
    template <class Action>
    void Guarded(Action&& action);

    std::string _path;
    HeaderMetadata _header;
    IndexTable _index;
    UuidSource _newUuid;
    std::optional<PartitionPack> _body;  ///< the essence's own partition, when the standard has one
    std::unique_ptr<base::OutputFile> _file;
    /// Every partition before the footer, as the random index pack lists them.
    std::vector<RandomIndexPack::Entry> _partitions;
    std::uint64_t _essenceStart = kHeaderSize;  ///< the first essence byte, from which the index counts
    std::uint64_t _framesWritten = 0;
    std::uint64_t _genericStreamsWritten = 0;
    std::optional<std::int64_t> _statedDuration;
    State _state = State::Ready;
    FrameEncryption _encryption;  ///< its encryptor is set when the frames are encrypted
};

}  // namespace vantrel::mxf
