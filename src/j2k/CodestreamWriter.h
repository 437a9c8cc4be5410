#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "j2k/CinemaProfile.h"
#include "j2k/CodestreamMarkers.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {

/// Writes the marker segments of the cinema codestream (ISO/IEC 15444-1 Annex A), written big-endian into a byte
/// vector: the main header (SOC, SIZ, COD, QCD, TLM), each tile-part's header (SOT, SOD) and EOC.
class CodestreamWriter {
public:
    /// SOC 2 + SIZ 49 + COD 20 + QCD 37 + TLM 24.
    static constexpr std::int64_t kMainHeaderBytes = 132;
    /// SOT 12 + SOD 2.
    static constexpr std::int64_t kTilePartHeaderBytes = marker::kTilePartHeaderBytes;
    static constexpr std::int64_t kEndBytes = 2;

    /// Appends the main header of a width x height codestream with the given steps. tilePartLengths are the Psot
    /// values of the three tile-parts (component 0, 1, 2), which TLM records.
    static void WriteMainHeader(std::vector<std::uint8_t>& out, int width, int height, const QuantisationSteps& steps,
                                const std::array<std::uint32_t, profile::kComponents>& tilePartLengths);

    /// Appends SOT and SOD of tile-part index (0, 1, 2) of the single tile: length is its Psot, from the SOT
    /// marker to the end of its packets.
    static void WriteTilePartHeader(std::vector<std::uint8_t>& out, int index, std::uint32_t length);

    static void WriteEnd(std::vector<std::uint8_t>& out);
};

}  // namespace vantrel::j2k
