#pragma once
// The codestream marker reader (ISO/IEC 15444-1 annex A): the main header that the MXF picture descriptors
// copy from the SIZ, COD and QCD marker segments, and the tile-parts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::j2k {

struct J2kMainHeader {
    // SIZ
    std::uint16_t rsiz = 0;
    std::uint32_t xsiz = 0;
    std::uint32_t ysiz = 0;
    std::uint32_t xOsiz = 0;
    std::uint32_t yOsiz = 0;
    std::uint32_t xTsiz = 0;
    std::uint32_t yTsiz = 0;
    std::uint32_t xTOsiz = 0;
    std::uint32_t yTOsiz = 0;
    std::uint16_t csiz = 0;
    std::vector<std::array<std::uint8_t, 3>> components;  // Ssiz, XRsiz, YRsiz
    // The marker segment bodies after their length fields.
    std::vector<std::uint8_t> codingStyleDefault;   // COD, from Scod on
    std::vector<std::uint8_t> quantizationDefault;  // QCD, from Sqcd on
};

/// Reads the main header of the codestream in `data`: SOC, then SIZ, then marker segments up to the
/// first SOT (or EOC, or the end of the bytes). Returns the header, or nothing with `error` set to
/// what is missing or malformed.
std::optional<J2kMainHeader> ParseJ2kMainHeader(const std::uint8_t* data, std::size_t size, std::string& error);

/// The bytes of each component in a codestream of the cinema profiles: the lengths of its tile-parts (SOT marker
/// to the end of the tile-part's data) added up, tile-part k belonging to component k modulo 3. Raises
/// base::Exception when the bytes are not such a codestream.
std::array<std::int64_t, 3> ComponentSizes(const std::uint8_t* codestream, std::size_t size);

}  // namespace vantrel::j2k
