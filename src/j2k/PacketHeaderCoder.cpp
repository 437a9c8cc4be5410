#include "j2k/PacketHeaderCoder.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace vantrel::j2k {

namespace {

constexpr int kInitialLblock = 3;
constexpr int kMaxPasses = 164;
constexpr int kMaxPrecinctBlocks = profile::kBlocksPerPrecinctSide * profile::kBlocksPerPrecinctSide;

// The pass count codewords of Table B.4.
void PassCount(int passes, HeaderBitWriter& bits) {
    if (passes == 1) {
        bits.Bit(0);
    } else if (passes == 2) {
        bits.Bits(0b10, 2);
    } else if (passes <= 5) {
        bits.Bits(0b1100u | static_cast<std::uint32_t>(passes - 3), 4);
    } else if (passes <= 36) {
        bits.Bits(0b111100000u | static_cast<std::uint32_t>(passes - 6), 9);
    } else {
        bits.Bits(0b1111111110000000u | static_cast<std::uint32_t>(passes - 37), 16);
    }
}

int FloorLog2(std::uint32_t value) { return std::bit_width(value) - 1; }

}  // namespace

void PacketHeaderCoder::Encode(const PacketArea& packet, const BlockInclusion* blocks, std::vector<std::uint8_t>& out) {
    HeaderBitWriter bits(out);
    bool empty = true;
    for (int i = 0; i < packet.blockCount; ++i) {
        empty = empty && blocks[packet.firstBlock + i].passes == 0;
    }
    if (empty) {
        bits.Bit(0);
        bits.Flush();
        return;
    }
    bits.Bit(1);
    for (int k = 0; k < packet.bandCount; ++k) {
        const PrecinctBand& band = packet.bands[k];
        const int count = band.blocksWide * band.blocksHigh;
        if (count == 0) {
            continue;
        }
        const BlockInclusion* bandBlocks = blocks + band.firstBlock;
        // Inclusion: the layer of first inclusion, 0, or beyond the only layer. Zero bit-planes of blocks left
        // out are never coded; as large values they leave the tree's minima to the blocks that are included.
        int firstLayer[kMaxPrecinctBlocks];
        int zeroBitPlanes[kMaxPrecinctBlocks];
        for (int i = 0; i < count; ++i) {
            const bool included = bandBlocks[i].passes > 0;
            firstLayer[i] = included ? 0 : 1;
            zeroBitPlanes[i] = included ? bandBlocks[i].zeroBitPlanes : std::numeric_limits<int>::max();
        }
        _inclusion.Reset(band.blocksWide, band.blocksHigh, firstLayer);
        _zeroBitPlanes.Reset(band.blocksWide, band.blocksHigh, zeroBitPlanes);
        for (int i = 0; i < count; ++i) {
            const BlockInclusion& block = bandBlocks[i];
            _inclusion.Encode(i, 1, bits);
            if (block.passes == 0) {
                continue;
            }
            if (block.passes > kMaxPasses || block.zeroBitPlanes < 0) {
                throw std::logic_error("A code-block has more passes or bit-planes than a packet header can carry");
            }
            _zeroBitPlanes.Encode(i, block.zeroBitPlanes + 1, bits);
            PassCount(block.passes, bits);
            // The length takes Lblock + floor(log2(passes)) bits; Lblock grows by one for each leading 1.
            const int lengthBits = std::bit_width(block.length);
            int lblock = kInitialLblock;
            while (lblock + FloorLog2(static_cast<std::uint32_t>(block.passes)) < lengthBits) {
                bits.Bit(1);
                ++lblock;
            }
            bits.Bit(0);
            bits.Bits(block.length, lblock + FloorLog2(static_cast<std::uint32_t>(block.passes)));
        }
    }
    bits.Flush();
}

}  // namespace vantrel::j2k
