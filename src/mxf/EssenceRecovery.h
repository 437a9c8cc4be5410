#pragma once
// Recovery of the frames an interrupted writer left in a frame-wrapped track file (SMPTE 377M, 379M):
// its essence elements, walked from the end of the header partition, whatever partition packs or fill
// come between, up to the first that is not whole; and its header metadata, which no footer completes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mxf/Types.h"

namespace vantrel::mxf {

class HeaderMetadataReader;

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
    std::vector<std::uint8_t> firstFrame;  ///< the first frame, as FrameOpener gave it; empty when there is none
    std::vector<std::uint8_t> lastFrame;   ///< the last frame, as FrameOpener gave it
};

/// The frame an essence element's value holds (the value itself, or what it decrypts to) when it is
/// whole, else nothing. `index` counts the file's frames from 0.
using FrameOpener =
    std::function<std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t> value, std::uint64_t index)>;

/// Reads the track file at `path` (UTF-8), which begins with a header partition pack, from the end of
/// its header metadata on: body partition packs (with the metadata and index they announce) and fill
/// are passed over, and each essence element with the key `essenceKey` whose value `open` opens is a
/// frame. The walk ends at the first element that runs past the end of the file, is refused, or is
/// anything else (the footer partition, an index table, a random index pack, bytes that are not KLV).
/// Raises base::FileError when the file cannot be read and MxfFormatError when it does not begin
/// with a header partition pack.
RecoveredEssence RecoverEssence(const std::string& path, const Ul& essenceKey, const FrameOpener& open);

/// The sets of the header metadata of the track file at `path` (UTF-8), finished or not (and any
/// index table segments the header partition holds, which the reader passes over). Raises as
/// RecoverEssence does, and MxfFormatError when the metadata cannot be read.
HeaderMetadataReader ReadHeaderMetadata(const std::string& path);

}  // namespace vantrel::mxf
