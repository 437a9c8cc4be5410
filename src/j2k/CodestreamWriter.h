#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "j2k/CinemaProfile.h"
#include "j2k/CodestreamMarkers.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {

/// Writes the marker segments of the cinema codestream (ISO/IEC 15444-1 Annex A), written big-endian into a byte
/// vector: the main header (SOC, SIZ, COD, QCD, at 4K POC, then TLM), each tile-part's header (SOT, SOD) and EOC.
class CodestreamWriter {
public:
    /// 2K: SOC 2 + SIZ 49 + COD 20 + QCD 37 + TLM 24. 4K: SOC 2 + SIZ 49 + COD 21 + QCD 43 + POC 18 + TLM 42.
    static constexpr std::int64_t MainHeaderBytes(bool fourK) { return fourK ? 175 : 132; }
    /// SOT 12 + SOD 2.
    static constexpr std::int64_t kTilePartHeaderBytes = marker::kTilePartHeaderBytes;
    static constexpr std::int64_t kEndBytes = 2;

    /// Appends the main header of a width x height codestream with the given steps. tilePartLengths are the Psot
    /// values of the tile-parts in order, which TLM records: 2K component 0, 1, 2; 4K the 2K picture of component
    /// 0, 1, 2, then the highest resolution of component 0, 1, 2, as the POC orders them.
    static void WriteMainHeader(std::vector<std::uint8_t>& out, int width, int height, const QuantisationSteps& steps,
                                std::span<const std::uint32_t> tilePartLengths);

    /// Appends SOT and SOD of tile-part index (of count) of the single tile: length is its Psot, from the SOT
    /// marker to the end of its packets.
    static void WriteTilePartHeader(std::vector<std::uint8_t>& out, int index, int count, std::uint32_t length);

    static void WriteEnd(std::vector<std::uint8_t>& out);
};

}  // namespace vantrel::j2k
