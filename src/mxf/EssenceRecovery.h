#pragma once
// Recovery of the frames an interrupted writer left in a frame-wrapped track file (SMPTE 377M, 379M):
// its essence elements, walked from the end of the header partition, whatever partition packs or fill
// come between, up to the first that is not whole.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "mxf/Types.h"

namespace vantrel::mxf {

/// One whole frame: its essence element's KLV at `offset` of the file, with a value of `size` bytes.
struct RecoveredFrame {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

/// The whole frames of a track file, in file order.
struct RecoveredEssence {
    std::uint64_t essenceStart = 0;  ///< where the walk began: the first byte after the header partition
    std::vector<RecoveredFrame> frames;
    std::uint64_t end = 0;                 ///< the byte after the last whole frame; essenceStart when there is none
    std::vector<std::uint8_t> firstFrame;  ///< the first frame's value; empty when there is none
    std::vector<std::uint8_t> lastFrame;   ///< the last frame's value
};

/// Says whether an essence element's value is a whole frame.
using FrameCheck = std::function<bool(std::span<const std::uint8_t> value)>;

/// Reads the track file at `path` (UTF-8), which begins with a header partition pack, from the end of
/// its header metadata on: body partition packs (with the metadata and index they announce) and fill
/// are passed over, and each essence element with the key `essenceKey` whose value `isWhole` accepts
/// is a frame. The walk ends at the first element that runs past the end of the file, is refused, or is
/// anything else (the footer partition, an index table, a random index pack, bytes that are not KLV).
/// Raises base::FileError when the file cannot be read and MxfFormatError when it does not begin
/// with a header partition pack.
RecoveredEssence RecoverEssence(const std::string& path, const Ul& essenceKey, const FrameCheck& isWhole);

}  // namespace vantrel::mxf
