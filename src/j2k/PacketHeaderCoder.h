#pragma once
#include <cstdint>
#include <vector>

#include "j2k/TagTree.h"
#include "j2k/TileLayout.h"

namespace vantrel::j2k {

/// What a packet carries of one code-block in the single layer: its first passes (none when 0), the bytes of
/// its codeword that decode them, and the bit-planes above its most significant one.
struct BlockInclusion {
    int passes = 0;
    std::uint32_t length = 0;
    int zeroBitPlanes = 0;
};

/// Tier-2 coding of packet headers for a single quality layer (ISO/IEC 15444-1 B.10): the non-empty bit; for
/// each subband of the precinct an inclusion tag tree and a zero bit-plane tag tree over its code-blocks; for each
/// included block the pass count codeword, the Lblock increase and the codeword length. A packet with no block
/// included is the one-byte empty packet.
class PacketHeaderCoder {
public:
    /// Appends the header of packet, whose blocks are blocks[packet.firstBlock ...].
    void Encode(const PacketArea& packet, const BlockInclusion* blocks, std::vector<std::uint8_t>& out);

private:
    TagTree _inclusion;
    TagTree _zeroBitPlanes;
};

}  // namespace vantrel::j2k
