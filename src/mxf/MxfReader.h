#pragma once
// Reader of AS-DCP (Interop and SMPTE) OP-Atom track files, SMPTE 377M / 378M / 429-3: the random
// index pack, partition packs, Primer, header metadata, index table segments and frame-wrapped
// essence. Every length read from the file is checked against the bytes that are there before it
// is followed or allocated, so a damaged or hostile file gives an MxfFormatError naming the
// offset, never a read outside the file, an unbounded allocation or an endless loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mxf/MxfFormatError.h"
#include "mxf/Rip.h"
#include "mxf/TrackFileDescription.h"

namespace vantrel::mxf {

/// One track file, opened for reading. Construction reads its structure (a few reads at its start
/// and end); the essence is read by ReadFrame or by one pass with ReadSequentially.
class MxfReader {
public:
    /// Every byte of the file in order, exactly once.
    using ByteObserver = std::function<void(const std::uint8_t* bytes, std::size_t size)>;
    /// One frame's essence element value, with its index, in index order.
    using FrameObserver = std::function<void(std::int64_t frame, std::span<const std::uint8_t> value)>;

    /// `path` is UTF-8. Raises base::FileError when the file cannot be opened or read and
    /// MxfFormatError when its structure cannot be read.
    explicit MxfReader(std::string path);

    const TrackFileDescription& Description() const noexcept { return _description; }
    const std::string& Path() const noexcept { return _path; }

    /// Edit units the index locates: its entries, or for a constant-size index the IndexDuration as
    /// far as the essence bytes hold it.
    std::int64_t FrameCount() const noexcept;
    /// The file offset of frame `frame`'s key, as the index gives it.
    std::uint64_t FrameOffset(std::int64_t frame) const;

    /// The value of frame `frame`'s essence element. Raises std::out_of_range for a frame the index
    /// does not hold and MxfFormatError when the element is not there (another key, a value past
    /// the essence).
    std::vector<std::uint8_t> ReadFrame(std::int64_t frame) const;

    /// Reads the whole file once, front to back, handing every byte to `bytes` and every frame the
    /// index holds to `frames`. A fault in the essence (a frame that is not where the index says,
    /// another key, a value past the essence) ends the frame walk but not the pass, and is returned.
    /// Raises base::FileError when the file cannot be read to its end.
    std::optional<MxfFormatError> ReadSequentially(const ByteObserver& bytes, const FrameObserver& frames) const;

    /// The one element of a generic stream partition as read.
    struct GenericStreamElement {
        std::vector<std::uint8_t> value;  ///< an encrypted triplet when the file is encrypted
        /// Its number among the file's elements, as its integrity pack counts it: the partitions
        /// with a BodySID up to its own, as asdcplib's reader counts them.
        std::uint64_t sequence = 0;
    };

    /// The element of the generic stream partition whose BodySID is `streamId` (a SMPTE timed-text
    /// file's font), found through the random index pack; nothing when it lists none. Raises
    /// MxfFormatError when the partition or its element cannot be read there.
    std::optional<GenericStreamElement> ReadGenericStream(std::uint32_t streamId) const;

private:
    std::string _path;
    TrackFileDescription _description;
    std::vector<RandomIndexPack::Entry> _partitions;  // as the random index pack lists them
    std::vector<std::uint64_t> _frameOffsets;         // absolute, variable-size index only
    std::int64_t _constantSizeFrames = 0;
};

}  // namespace vantrel::mxf
