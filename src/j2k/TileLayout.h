#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "j2k/CinemaProfile.h"
#include "j2k/CodeBlockCoder.h"

namespace vantrel::j2k {

/// Where a subband lies in a component plane after the in-place wavelet transform: the low half of each level's
/// rows and columns first (left, top), the high half after it.
struct BandArea {
    BandOrientation orientation = BandOrientation::LL;
    int resolution = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// One code-block: its subband (QCD order) and its samples in the component plane.
struct BlockArea {
    int band = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The code-blocks of one precinct in one of its subbands: blocksWide x blocksHigh blocks in raster order from
/// firstBlock (none when the precinct does not reach into the subband).
struct PrecinctBand {
    int band = 0;
    int firstBlock = 0;
    int blocksWide = 0;
    int blocksHigh = 0;
};

/// One precinct of one resolution, that is one packet of the single layer: its subbands in packet order (LL, or
/// HL, LH, HH) and the range of its code-blocks.
struct PacketArea {
    int resolution = 0;
    int bandCount = 0;
    std::array<PrecinctBand, 3> bands{};
    int firstBlock = 0;
    int blockCount = 0;
};

/// The partition of one tile-component of a width x height picture (one tile at origin 0, no subsampling, so all
/// three components share it) into resolutions, subbands, precincts and code-blocks (ISO/IEC 15444-1 Annex B), with
/// the decomposition levels of its profile (2K five, 4K six).
/// Packets come in the component's share of the CPRL order (ISO/IEC 15444-1 B.12.1.5): by the precinct's position on
/// the reference grid, rows first, then by resolution. Code-blocks are numbered in packet order, so each packet's and
/// each precinct-subband's blocks are a contiguous range.
class TileLayout {
public:
    /// Raises std::invalid_argument for a side below the profile's least (2K 32, 4K 64) or above the 4K profile's
    /// 4096 x 2160.
    TileLayout(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Levels() const { return _levels; }
    int Resolutions() const { return _levels + 1; }
    /// The subbands in QCD order: sixteen at 2K, nineteen at 4K.
    const std::vector<BandArea>& Bands() const { return _bands; }
    const std::vector<BlockArea>& Blocks() const { return _blocks; }
    const std::vector<PacketArea>& Packets() const { return _packets; }

private:
    int _width;
    int _height;
    int _levels;
    std::vector<BandArea> _bands;
    std::vector<BlockArea> _blocks;
    std::vector<PacketArea> _packets;
};

}  // namespace vantrel::j2k
